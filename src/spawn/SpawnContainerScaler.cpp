/*
 * Stretches a short page to its parent's height by adding a blank object after a brief wait.
 * Requests that arrive during the wait are dropped, and once the wait has run through, later
 * requests change nothing until the page is enabled again. The trigger passes a request to the
 * scalers found from its root object.
 */
#include "spawn/SpawnContainerScaler.h"

#include "platform/core/Scene.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"

REGISTER_COMPONENT(SpawnContainerScaler)
REGISTER_COMPONENT(SpawnContainerScalerTrigger)

void SpawnContainerScaler::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("empty", empty);
  v("filler", filler);
}

void SpawnContainerScaler::onEnable() {
  // A wait cut short by hiding the page (pages are hidden as they are built) never clears its
  // pending flag: every enabling starts afresh.
  once_.done = false;
  once_.pending = false;
  ResolveScale();
}

void SpawnContainerScaler::ResolveScale() {
  if (once_.pending || !isActiveAndEnabled()) return;
  once_.pending = true;
  startRoutine(resolve());
}

eng::Routine SpawnContainerScaler::resolve() {
  co_await eng::waitRealSeconds(0.03f);
  once_.pending = false;
  if (once_.done) co_return;
  once_.done = true;
  auto& page = eng::rectOf(gameObject());
  eng::RectTransform* parent = page.parentRect();
  if (!parent) co_return;
  float pageH = page.size().y;
  if (eng::GameObject* old = filler.get()) {
    // The old filler counts in the page's height, so it is taken off first. With a parent of 600
    // and a page of 450 that includes a filler of 100, the content is 350 and the new filler 250.
    pageH -= eng::rectOf(*old).size().y;
    scene().destroy(old);
    filler.reset();
  }
  float gap = parent->size().y - pageH;
  if (gap <= 0 || !empty) co_return;
  eng::GameObject* f = scene().instantiate(*empty, &gameObject());
  f->name = "Filler";
  auto& rt = eng::rectOf(*f);
  rt.setSizeDelta({100, gap});
  if (auto* le = f->getComponent<eng::LayoutElement>()) le->preferredHeight = gap;
  filler = f;
}

void SpawnContainerScalerTrigger::Send() {
  for (auto* s : gameObject().transform().root().gameObject().getComponentsInChildren<SpawnContainerScaler>())
    s->ResolveScale();
}
