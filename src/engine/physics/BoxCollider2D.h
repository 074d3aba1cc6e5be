#pragma once
// A box centred on the offset.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace engine
