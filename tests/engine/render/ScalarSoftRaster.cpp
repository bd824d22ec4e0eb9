// The drawing loops built once more without their vector steps, as tw::ScalarSoftRaster, so that one
// test program holds both and compares them.
#undef __SSE2__
#undef __ARM_NEON
#define SoftRaster ScalarSoftRaster
#include "engine/render/SoftRaster.cpp"
#undef SoftRaster

#include "VectorScene.h"

std::vector<uint8_t> tw::test::drawVectorSceneScalar() {
    return VectorScene::draw<ScalarSoftRaster>();
}
