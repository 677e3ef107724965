/*
 * Passes showing and hiding on to its page and clicks on to its manager, doing nothing when the
 * reference is empty. A click does not show the page directly: OpenTab dismisses the open tab,
 * then calls Show back here.
 */
#include "framework/widgets/Tab.h"

#include "framework/widgets/TabManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(Tab, "Tab") {
    type.Base<TabMonoView>().Field("id", &Tab::id).Field("tabView", &Tab::tabView);
}
ENGINE_REGISTER_ACTION(Tab, OnClick);

void Tab::Show() {
    if (TabMonoView* page = tabView.get()) {
        // Activated first so that the page's Show runs on an active object; Dismiss mirrors the
        // order.
        page->gameObject().SetActive(true);
        page->Show();
    }
}

void Tab::Dismiss() {
    if (TabMonoView* page = tabView.get()) {
        page->Dismiss();
        page->gameObject().SetActive(false);
    }
}

void Tab::OnHide() {
    if (TabMonoView* page = tabView.get()) page->gameObject().SetActive(false);
}

void Tab::SetUp(TabManager& manager) {
    tabManager = &manager;
}

void Tab::OnClick() {
    if (TabManager* manager = tabManager.get()) manager->OpenTab(id);
}

} // namespace tarvix::common
