// What the automation runner learns about the screens: the `screen` and `dialogs` members of its
// dump, and a busy check that keeps `settle` waiting while a screen or dialog fade runs.
#pragma once

void registerScreenAutomation();
