// Stand-in art for the screen tests: a resource root whose atlases hold every frame the game names,
// at the sizes the layout was designed around, blank separate images, and the real data, fonts and
// shaders linked in. The screens' geometry is then the same on every machine, whatever the shipped
// pictures look like.
#pragma once

#include <string>

// Builds the root under dir (replacing what is there) from the staged resources; returns dir.
std::string buildFixtureArt(const std::string& dir, const std::string& stagedResources);
// A uniform grey picture of that size in pixels, for a test that adds a file to the root.
void writeBlankPng(const std::string& file, int width, int height);
