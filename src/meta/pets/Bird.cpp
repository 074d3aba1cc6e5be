#include "meta/pets/Bird.h"

void Bird::Release() {
    Play(FindClip("fly"));
}
