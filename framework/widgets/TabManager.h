#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace tarvix::common {

class Tab;

/// A tab strip that shows one page at a time. When enabled it hides every page and opens the
/// tab that was open (the first one the first time). Content: {"$type": "TabManager",
/// "tabs": [{"ref": "Tabs/Characters", "component": "ShopTab"}, ...]}.
class TabManager : public engine::Behaviour {
public:
    /// The tabs, in order.
    std::vector<engine::Ref<Tab>> tabs;
    /// The open tab, or null.
    engine::Ref<Tab> currentTab;

    void OnEnable() override;
    /// Dismisses the open tab, then opens the first tab whose id is exactly `id`; an unknown id
    /// leaves no tab open.
    void OpenTab(const std::string& id);
};

} // namespace tarvix::common
