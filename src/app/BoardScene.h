// The board-mode parts of the home scene: the mode-3 view under the level canvas, its boss and hero in the
// world, the board loader and the board state section.
#pragma once

namespace zx {

class GameObject;
class BoardView;

// Builds the view (hidden until a board level loads) under `canvas`, or under a canvas of its own when
// none is given, and hands its objects to GameManager. Call after GameManager's object exists.
BoardView* BuildBoardParts(GameObject* canvas);
void RegisterBoardLoader();

}  // namespace zx
