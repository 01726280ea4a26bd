#pragma once
/// Pointer events of the interface. A component receives an event by implementing its handler
/// interface (alongside eng::Component); the event goes to the first object from the touched one
/// up through its parents that has an active, enabled component handling it.
///   down     the finger came down over it (every Selectable takes it, so the control, not a
///            scroll view around it, is the one pressed);
///   up       the finger that came down over it lifted (wherever it is);
///   click    it lifted over the same control it came down on, without a drag in between;
///   drag     beginDrag once the finger has moved dragThreshold pixels, drag on each move,
///            endDrag when it lifts; a drag taken by another object than the pressed one cancels
///            the press (no click);
///   scroll   the mouse wheel over it.
/// PointerEvents is a ready component with std::function hooks for all of them.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/UiEvent.h"

namespace eng {

struct PointerEventData {
  int fingerId = -1;
  /// Screen pixels, origin bottom-left.
  Vec2 position, delta, pressPosition;
  /// Wheel movement (scroll events).
  Vec2 scrollDelta;
  int clickCount = 1;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& e) = 0;
};
/// Told at the press, on the object that would take a drag (a scroll view stops coasting).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void onDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void onEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void onScroll(const PointerEventData& e) = 0;
};

/// Hooks for every pointer event, for code that wants them without a component of its own.
class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  COMPONENT(PointerEvents, Component)
 public:
  Callbacks<const PointerEventData&> pointerDown, pointerUp, click, beginDrag, drag, endDrag;
  void onPointerDown(const PointerEventData& e) override { pointerDown.invoke(e); }
  void onPointerUp(const PointerEventData& e) override { pointerUp.invoke(e); }
  void onPointerClick(const PointerEventData& e) override { click.invoke(e); }
  void onBeginDrag(const PointerEventData& e) override { beginDrag.invoke(e); }
  void onDrag(const PointerEventData& e) override { drag.invoke(e); }
  void onEndDrag(const PointerEventData& e) override { endDrag.invoke(e); }
};

}  // namespace eng
