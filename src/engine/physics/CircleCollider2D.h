#pragma once
// A circle; under uneven scale the radius follows the larger axis.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
