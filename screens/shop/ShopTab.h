#pragma once

#include "framework/widgets/Tab.h"
#include "framework/widgets/TabMonoView.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace floatfall {

/// A shop tab header that colours its button by whether its page is open.
class ShopTab : public tarvix::common::Tab {
public:
    engine::Ref<engine::Image> tabButton;
    engine::Color activeColor{1.f, 1.f, 1.f, 1.f};
    engine::Color disableColor{1.f, 1.f, 1.f, 1.f};

    void Show() override;
    void Dismiss() override;
};

/// The shop's pages: their content is laid out in the design and has no behaviour of its own.
class CharacterTabView : public tarvix::common::TabMonoView {
public:
    void Show() override {}
    void Dismiss() override {}
    void OnHide() override {}
    void Gen() {}
    void Reset() {}
};

class StoreTabView : public tarvix::common::TabMonoView {
public:
    void Show() override {}
    void Dismiss() override {}
    void OnHide() override {}
};

} // namespace floatfall
