#include "engine/core/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<detail::Life>()) {
    life_->target = this;
}

Object::~Object() {
    life_->target = nullptr;
}

} // namespace engine
