#pragma once
/// OpenBuilderPrefab: the holder of the builder's open tab. ChangeTab(i) replaces the open tab by
/// a new one of tab i (choosing the same tab again makes it afresh); CloseAllTabs() closes it.
/// The tabs are made by the builder scene's tab makers.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class OpenBuilderPrefab : public eng::Component {
  COMPONENT(OpenBuilderPrefab, eng::Component)
 public:
  /// Makes a tab's content under the holder for the edited object; returns its root.
  using TabMaker = std::function<eng::GameObject*(eng::Scene&, eng::GameObject& holder, eng::GameObject& edited)>;
  /// The object modes a tab's step shows in (bits: 1 objects, 2 humans).
  static constexpr int kObjects = 1, kHumans = 2, kAllModes = kObjects | kHumans;
  struct Tab {
    std::string name;
    TabMaker make;
    int modes = kAllModes;
  };
  std::vector<Tab> tabs;
  eng::Ref<eng::GameObject> selectedObject;
  eng::Ref<eng::GameObject> thisTab;
  /// Index of the open tab (-1 for none).
  int openIndex = -1;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();
  void ChangeTab(int index);
  void CloseAllTabs();
};
