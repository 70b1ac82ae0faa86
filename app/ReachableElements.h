// The elements that a tap at their centre would reach now, front-most first: the dump's `elements`.
#pragma once

#include "engine/core/Elements.h"

#include <vector>

std::vector<lx::ElementInfo> reachableElements();
