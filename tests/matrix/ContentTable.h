// The broken-content table, made from the staged resources themselves: every file found there is
// broken in some case, on a route through the game that reads it, so a file added to the content is
// covered without a change here.
#pragma once

#include "ContentRun.h"

#include <filesystem>
#include <string>
#include <vector>

// Files broken together with the same damage in one run: they are read independently of each other,
// and each is still checked on its own.
struct Case {
    std::vector<std::string> files; // each named, each line naming it once
    std::vector<std::string> oneOf; // picked at random by the game: one at least is named, each line once
    Damage damage = Damage::Missing;
    Route route;
};

// Every file under the resource root, as a path relative to it.
std::vector<std::string> listedFiles(const std::filesystem::path& root);

// The files of the listing that the game never reads, for people: the fonts' licences and the
// desktop window's icon.
bool isForPeople(const std::string& file);

// Every case, each group of files once with every kind of damage.
std::vector<Case> allCases(const std::filesystem::path& root);
