// `screenshot FILE.png`: draws the running scene once and writes the pixels as PNG.
#pragma once

#include <string>

bool takeScreenshot(const std::string& path, std::string& error);
