// Local position, z rotation and scale of a scene object, and its world placement through its parents.
#pragma once

#include "core/Math.h"

namespace zx {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition;
    float localRotationZ = 0;  // degrees, counter-clockwise
    Vector3 localScale = Vector3::One();

  private:
    friend class Engine;
    friend class GameObject;

    // The parent's transform, kept beside the local fields so that a world position read touches one cache
    // line of each object on the way up; set wherever the owner's parent is.
    Transform* parent_ = nullptr;

  public:
    GameObject& gameObject() const { return owner_; }
    Transform* Parent() const { return parent_; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

  private:
    GameObject& owner_;
};

}  // namespace zx
