#pragma once

#include "framework/widgets/TabMonoView.h"

#include "engine/core/Ref.h"

#include <string>

namespace tarvix::common {

class TabManager;

/// The clickable header of a tab: shows and hides its page `tabView`, and asks its manager to
/// open it when clicked. Content: {"$type": "Tab", "id": "store", "tabView": {"ref": "Store",
/// "component": "StoreTabView"}}; its button calls "OnClick".
class Tab : public TabMonoView {
public:
    /// Compared exactly by TabManager::OpenTab.
    std::string id;
    /// The page this header opens.
    engine::Ref<TabMonoView> tabView;
    /// Set by the manager (SetUp).
    engine::Ref<TabManager> tabManager;

    /// Activates the page's object, then the page's Show.
    void Show() override;
    /// The page's Dismiss, then deactivates the page's object.
    void Dismiss() override;
    /// Deactivates the page's object without calling the page's OnHide.
    void OnHide() override;
    virtual void SetUp(TabManager& manager);
    /// Opens this tab through its manager.
    virtual void OnClick();
};

} // namespace tarvix::common
