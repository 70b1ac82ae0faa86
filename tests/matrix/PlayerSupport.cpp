// The runner's player and chain picker of the scenario tests.
#include "../play/Battler.cpp"
#include "../play/Player.cpp"
