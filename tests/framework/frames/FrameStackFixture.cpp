/*
 * Registers the test frames under their template names, with MonoFrame as the direct base;
 * Unlisted is absent, because a test expects that to be reported.
 */
#include "tests/framework/frames/FrameStackFixture.h"

ENGINE_REGISTER_TYPE(frametest::FrameA, "FrameA") {
    type.Base<tarvix::common::MonoFrame>();
}
ENGINE_REGISTER_TYPE(frametest::FrameB, "FrameB") {
    type.Base<tarvix::common::MonoFrame>();
}
ENGINE_REGISTER_TYPE(frametest::FrameC, "FrameC") {
    type.Base<tarvix::common::MonoFrame>();
}
ENGINE_REGISTER_TYPE(frametest::PanelOnly, "PanelOnly") {
    type.Base<tarvix::common::MonoFrame>();
}
ENGINE_REGISTER_TYPE(frametest::ShopScreenRenamed, "Shop") {
    type.Base<tarvix::common::MonoFrame>();
}
