#pragma once
// What the win and lose popups share: the end of a level stops play (pause on, the main
// camera's follow off), and their buttons load the level that the progression names now.
namespace level_end {

void StopPlay();
void LoadCurrentLevel();

}  // namespace level_end
