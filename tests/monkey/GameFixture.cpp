// The whole game under the null renderer, as the screen tests launch it.
#include "../ui/FixtureArt.cpp"
#include "../ui/ScreenFixture.cpp"
