#include "prototype/PrototypeHostage.h"

#include <string>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "prototype/PrototypeLayers.h"

namespace zx {

void PrototypeHostage::Update() {
    if (TextMesh* label = textArea.Get()) {
        label->text = std::to_string(currHotstage);
    }
}

void PrototypeHostage::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject->layer != kUnitLayer || leaving_) {
        return;
    }
    leaving_ = true;
    StartCoroutine(Leave());
}

// Hidden at once and gone 2 s later; the object stays active meanwhile so that its own sequence runs.
Co PrototypeHostage::Leave() {
    for (auto* sprite : gameObject->GetComponentsInChildren<SpriteRenderer>()) {
        sprite->SetEnabled(false);
    }
    for (auto* label : gameObject->GetComponentsInChildren<TextMesh>()) {
        label->SetEnabled(false);
    }
    co_await Wait(2);
    Destroy(gameObject);
}

}  // namespace zx
