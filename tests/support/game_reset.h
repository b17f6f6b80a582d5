// Puts the whole game back as the program starts, so that each test begins
// from the same state whether it runs alone or after any other test.
#pragma once

// Every game value of every subsystem (as their definitions start them), the
// enemy table with its groups and bullets, the player's shots, the handle
// tables and the sounds-loaded flag; the ship deleted (player null); the
// platform in its real-window state with nothing loaded; the working folder
// the one the test program started in. A new global of the game belongs here
// too: GameReset's test fails when one left over changes a later game.
void ResetGame();
