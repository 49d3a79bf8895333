// Assembly of the game's screens: the screens' canvas with UIController, every panel, label and button,
// the level selector, and the lives labels handed to GameManager.
#pragma once

namespace zx {

class GameObject;

// Builds the screens; call after GameManager's object exists so its lives labels and coin template are wired.
GameObject* BuildScreens();

}  // namespace zx
