/*
 * Keeps at most one tab open by dismissing the current one before showing the next. On enable,
 * each tab gets its manager and hides its page before one is opened.
 */
#include "framework/widgets/TabManager.h"

#include "framework/widgets/Tab.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(TabManager, "TabManager") {
    type.Field("tabs", &TabManager::tabs);
}

void TabManager::OnEnable() {
    Tab* first = nullptr;
    for (const engine::Ref<Tab>& tab : tabs)
        if (tab && !first) first = tab.get();
    if (!first) return;
    for (const engine::Ref<Tab>& tab : tabs)
        if (tab) tab->SetUp(*this);
    for (const engine::Ref<Tab>& tab : tabs)
        if (tab) tab->OnHide();
    // On a later enable, OpenTab dismisses this remembered tab before showing it, so its page gets
    // Dismiss, then Show.
    const Tab* reopen = currentTab ? currentTab.get() : first;
    OpenTab(reopen->id);
}

void TabManager::OpenTab(const std::string& id) {
    if (Tab* open = currentTab.get()) open->Dismiss();
    currentTab = nullptr;
    for (const engine::Ref<Tab>& tab : tabs) {
        if (tab && tab->id == id) {
            currentTab = tab;
            break;
        }
    }
    if (Tab* open = currentTab.get()) open->Show();
}

} // namespace tarvix::common
