/*
 * Builds the file browser's window in code: backdrop, top buttons, scrolling list, action area and
 * a hidden set of templates. buildFilesBrowser creates the root with its FilesManager and stores
 * in it the parts it works with. Controls are wired by message name: a PersistentCall holds a
 * target object, a name and an argument, so a component on that object has to take that name. The
 * panels get their pop-up windows from question(), and the mod and save panels share
 * singleFilePanel(). buildFilesButton makes the button that shows the window.
 */
#include "files/FilesBrowserUi.h"

#include "files/FileBrowserRules.h"
#include "files/FileData.h"
#include "files/FilesManager.h"
#include "files/ModFileInfo.h"
#include "files/OpenConfirmation.h"
#include "files/SelectedFilesInfo.h"
#include "files/SetZipFileName.h"
#include "files/ZipFileInfo.h"
#include "saves/SaveFileInfo.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Toggle.h"
#include "spawn/SpawnUi.h"

using eng::GameObject;
using eng::PersistentCall;
using eng::Vec2;
using namespace spawn::ui;

namespace files {
namespace {

constexpr Vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f};

eng::Button& button(eng::Scene& s, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pivot, Vec2 pos, Vec2 size, eng::Color c, std::vector<PersistentCall> calls) {
  eng::Button& b = textButton(s, parent, name, text, anchor, pivot, pos, size, c, 22);
  // Assigned, not appended: the given calls are the button's whole persistent list.
  b.onClick.persistent = std::move(calls);
  return b;
}

// pos counts from the parent's top centre to the text's own top centre, so {0, -54} starts the
// text 54 units below the top edge.
eng::Text& line(eng::Scene& s, GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                Vec2 size, float fontSize, eng::Color c) {
  return label(makeRect(s, parent, name, kTop, kTop, pos, size), text, fontSize, c);
}

/// A question over the whole screen: a shade that catches every touch, and a box with the text and
/// its answers. Answers are (object name, label, calls); each also closes the window.
struct Answer {
  std::string name, text;
  std::vector<PersistentCall> calls;
  eng::Color color = kTile;
};
GameObject& question(eng::Scene& s, GameObject& parent, const std::string& name, const std::string& text,
                     std::vector<Answer> answers, eng::Text** textOut = nullptr) {
  // The parent may be a small panel, so the shade has a fixed size of its own, far larger than the
  // 1280 by 720 the canvas is laid out for.
  GameObject& w = makeRect(s, parent, name, kCentre, kCentre, {0, 0}, {4000, 4000});
  panel(w, {0, 0, 0, 0.55f}, 0);
  auto* links = w.addComponent<ConfirmationWindowLinks>();
  GameObject& box = makeRect(s, w, "Box", kCentre, kCentre, {0, 40}, {460, 250});
  panel(box, {0.13f, 0.14f, 0.17f, 0.99f});
  eng::Text& t = line(s, box, "Text", text, {0, -18}, {420, 140}, 22, kText);
  links->confirmationText = &t;
  if (textOut) *textOut = &t;
  // Two answers are 190 wide, 390 in total, with centres at -100 and 100. Three are 136 wide, 428
  // in total, with centres at -146, 0 and 146. Both rows fit the 460 wide box.
  float width = answers.size() > 2 ? 136 : 190, gap = 10;
  // There has to be at least one answer: size() - 1 is unsigned and would wrap round for an empty
  // list.
  float total = width * float(answers.size()) + gap * float(answers.size() - 1);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    Answer& a = answers[i];
    // Close is added behind the answer's own calls and goes to the window, not to the panel. An
    // answer with no calls, such as Cancel, therefore does nothing but close.
    a.calls.push_back(PersistentCall{&w, "Close", {}});
    float x = -total / 2 + width / 2 + float(i) * (width + gap);
    eng::Button& b = button(s, box, a.name, a.text, {0.5f, 0}, {0.5f, 0}, {x, 18}, {width, 58}, a.color, a.calls);
    // The order of the answers matters: the first is linked as the confirming button and the last
    // as the declining one. A middle answer, such as "Keep mine" for unpacking, is linked to
    // neither.
    if (i == 0) links->confirmationButton = &b;
    if (i + 1 == answers.size()) links->noConfirmationButton = &b;
  }
  w.setActive(false);
  return w;
}

GameObject& panelRoot(eng::Scene& s, GameObject& holder, const std::string& name, const std::string& title) {
  GameObject& p = makeRect(s, holder, name, kCentre, kCentre, {0, 0}, {470, 520});
  stretch(p);
  panel(p, kTile);
  line(s, p, "Title", title, {0, -14}, {430, 34}, 20, kAccent);
  p.setActive(false);
  return p;
}

eng::Text& fileNameLine(eng::Scene& s, GameObject& p) { return line(s, p, "FileName", "", {0, -54}, {430, 64}, 26, kText); }

// Finds the button's text by the child name "Label". The result is null when that child or its
// Text is missing, and the callers store it as it is.
eng::Text* labelOf(eng::Button& b) {
  eng::Transform* t = b.gameObject().transform().find("Label");
  return t ? t->gameObject().getComponent<eng::Text>() : nullptr;
}

// The parts of a one-file panel, for the component that runs it.
struct SingleFileParts {
  // Plain pointers to objects in the scene, read once to fill the component's fields and then
  // dropped.
  eng::Text *copyLabel, *fileName;
  GameObject *deleteQuestion, *overwriteQuestion;
};

// Builds the controls shared by the mod and save panels. The calls go to p itself, so the
// component added to p has to take Copy, ConfirmationDelete, Delete and NoCopy.
SingleFileParts singleFilePanel(eng::Scene& s, GameObject& p) {
  SingleFileParts parts{};
  parts.fileName = &fileNameLine(s, p);
  parts.copyLabel = labelOf(button(s, p, "CopyButton", "Copy", kTop, kTop, {0, -150}, {380, 64}, kAccentDim,
                                   {PersistentCall{&p, "Copy", eng::MsgArg(false)}}));
  button(s, p, "DeleteButton", "Delete", kTop, kTop, {0, -230}, {380, 64}, kDanger,
         {PersistentCall{&p, "ConfirmationDelete", {}}});
  parts.deleteQuestion = &question(s, p, "DeleteQuestion", "Delete this file?",
                                   {{"DeleteYes", "Delete", {PersistentCall{&p, "Delete", {}}}, kDanger},
                                    {"DeleteNo", "Cancel", {}}});
  // Replace sends the same Copy message as the panel's button, but with true, so one handler
  // serves both the first try and the confirmed overwrite.
  parts.overwriteQuestion =
      &question(s, p, "OverwriteQuestion", "A file of this name is already there. Replace it?",
                {{"OverwriteYes", "Replace", {PersistentCall{&p, "Copy", eng::MsgArg(true)}}, kDanger},
                 {"OverwriteNo", "Keep it", {PersistentCall{&p, "NoCopy", {}}}}});
  return parts;
}

GameObject* modFilePanel(eng::Scene& s, GameObject& holder) {
  GameObject& p = panelRoot(s, holder, "ModFilePanel", "Mod file");
  auto* info = p.addComponent<ModFileInfo>();
  SingleFileParts parts = singleFilePanel(s, p);
  info->moveButtonText = parts.copyLabel;
  info->fileNameText = parts.fileName;
  info->confirmationWindow = parts.deleteQuestion;
  info->copyConfirmationWindow = parts.overwriteQuestion;
  return &p;
}

GameObject* saveFilePanel(eng::Scene& s, GameObject& holder) {
  GameObject& p = panelRoot(s, holder, "SaveFilePanel", "Save file");
  auto* info = p.addComponent<SaveFileInfo>();
  SingleFileParts parts = singleFilePanel(s, p);
  info->moveButtonText = parts.copyLabel;
  // The same part that the mod panel stores in fileNameText; only the field's name differs here.
  info->textMesh = parts.fileName;
  info->confirmationWindow = parts.deleteQuestion;
  info->copyConfirmationWindow = parts.overwriteQuestion;
  return &p;
}

// An archive can be copied to either of two folders, so each copy has its own message and its own
// overwrite question. With a shared question, the Replace answer could not tell which copy to
// repeat.
GameObject* zipPanel(eng::Scene& s, GameObject& holder) {
  GameObject& p = panelRoot(s, holder, "ZipFilePanel", "Zip archive");
  auto* info = p.addComponent<ZipFileInfo>();
  info->fileNameText = &fileNameLine(s, p);
  info->moveToModsButtonText = labelOf(button(s, p, "CopyToModsButton", "Copy to mods", kTop, kTop, {0, -140},
                                              {380, 60}, kAccentDim, {PersistentCall{&p, "CopyMods", eng::MsgArg(false)}}));
  info->moveToSavesButtonText =
      labelOf(button(s, p, "CopyToSavesButton", "Copy to saves", kTop, kTop, {0, -210}, {380, 60}, kAccentDim,
                     {PersistentCall{&p, "CopySaves", eng::MsgArg(false)}}));
  info->zipButton = &button(s, p, "UnzipButton", "Unpack here", kTop, kTop, {0, -280}, {380, 60}, kAccentDim,
                            {PersistentCall{&p, "Unzip", {}}})
                         .gameObject();
  button(s, p, "DeleteButton", "Delete", kTop, kTop, {0, -350}, {380, 60}, kDanger,
         {PersistentCall{&p, "ConfirmationDelete", {}}});
  info->confirmationWindow = &question(s, p, "DeleteQuestion", "Delete this archive?",
                                       {{"DeleteYes", "Delete", {PersistentCall{&p, "Delete", {}}}, kDanger},
                                        {"DeleteNo", "Cancel", {}}});
  info->copyModsConfirmationWindow =
      &question(s, p, "OverwriteModsQuestion", "The mods folder has an archive of this name. Replace it?",
                {{"OverwriteYes", "Replace", {PersistentCall{&p, "CopyMods", eng::MsgArg(true)}}, kDanger},
                 {"OverwriteNo", "Keep it", {PersistentCall{&p, "NoCopy", {}}}}});
  info->copySavesConfirmationWindow =
      &question(s, p, "OverwriteSavesQuestion", "The saves folder has an archive of this name. Replace it?",
                {{"OverwriteYes", "Replace", {PersistentCall{&p, "CopySaves", eng::MsgArg(true)}}, kDanger},
                 {"OverwriteNo", "Keep it", {PersistentCall{&p, "NoCopy", {}}}}});
  // question() fills this through its last argument, so it can be stored in info only after that
  // call.
  eng::Text* unzipText = nullptr;
  // Replace and Keep mine are two messages without an argument; Cancel has no call of its own, so
  // it closes the window and starts no unpacking.
  info->unzipConfirmationWindow =
      &question(s, p, "UnzipQuestion", "Files of these names already exist. Replace them?",
                {{"UnzipReplace", "Replace", {PersistentCall{&p, "UnzipReplace", {}}}, kDanger},
                 {"UnzipKeep", "Keep mine", {PersistentCall{&p, "UnzipKeep", {}}}},
                 {"UnzipCancel", "Cancel", {}}},
                &unzipText);
  info->unzipConfirmationText = unzipText;
  return &p;
}

// Builds the panel for several files at once. Packing takes two steps: the panel's button sends
// OpenZipName, and the Pack answer of the name window sends Zip.
GameObject* selectionPanel(eng::Scene& s, GameObject& holder) {
  GameObject& p = panelRoot(s, holder, "SelectedFilesPanel", "Selected files");
  auto* info = p.addComponent<SelectedFilesInfo>();
  info->countText = &line(s, p, "Count", "", {0, -54}, {430, 64}, 26, kText);
  info->moveButtonText = labelOf(button(s, p, "CopyButton", "Copy", kTop, kTop, {0, -150}, {380, 64}, kAccentDim,
                                        {PersistentCall{&p, "Copy", eng::MsgArg(false)}}));
  button(s, p, "ZipButton", "Pack into an archive", kTop, kTop, {0, -230}, {380, 64}, kAccentDim,
         {PersistentCall{&p, "OpenZipName", {}}});
  button(s, p, "DeleteButton", "Delete", kTop, kTop, {0, -310}, {380, 64}, kDanger,
         {PersistentCall{&p, "ConfirmationDelete", {}}});
  info->confirmationWindow = &question(s, p, "DeleteQuestion", "Delete the selected files?",
                                       {{"DeleteYes", "Delete", {PersistentCall{&p, "Delete", {}}}, kDanger},
                                        {"DeleteNo", "Cancel", {}}});
  // One question per file that exists already; its answers are set when it opens.
  auto* ask = p.addComponent<OpenConfirmation>();
  // Built with an empty text and, apart from the Close that question() adds, with answers that do
  // nothing yet.
  ask->confirmationObject = &question(s, p, "OverwriteQuestion", "",
                                      {{"OverwriteYes", "Replace", {}, kDanger}, {"OverwriteNo", "Keep it", {}}});
  info->copyConfirmationWindow = ask;

  // An ordinary question window at first; the lines below make room in its box, add an input field
  // and rewire the Pack answer.
  GameObject& name = question(s, p, "ZipNameWindow", "Name of the archive",
                              {{"ZipNameOk", "Pack", {}, kAccentDim}, {"ZipNameCancel", "Cancel", {}}});
  // "Box", "Text" and the answer's name are the object names question() gives. The results are
  // used without a null test, so a name changed there has to be changed here as well.
  GameObject& box = name.transform().find("Box")->gameObject();
  // Cut from 140 to 40 high to make room for the field. Counted from the top of the 250 high box,
  // the text now ends at 58, the field takes 77 to 133 and the answers start at 174.
  eng::rectOf(box.transform().find("Text")->gameObject()).setSizeDelta({420, 40});
  GameObject& field = makeRect(s, box, "ZipNameField", kCentre, kCentre, {0, 20}, {400, 56});
  auto* input = field.addComponent<eng::InputField>();
  input->placeholder = "pack";
  input->characterLimit = 64;
  auto* set = field.addComponent<SetZipFileName>();
  set->field = input;
  // The name is taken and the archive made; a refused name leaves the window open.
  auto& ok = box.transform().find("ZipNameOk")->gameObject();
  // This replaces the whole list, including the Close that question() had added. Set stands before
  // Zip because Zip needs the name that Set takes from the field; the first goes to the field's
  // object, the second to the panel.
  ok.getComponent<eng::Button>()->onClick.persistent = {PersistentCall{&field, "Set", {}}, PersistentCall{&p, "Zip", {}}};
  info->zipConfirmationWindow = &name;
  info->zipOverWriteConfirmationWindow =
      &question(s, p, "ZipOverwriteQuestion", "An archive of this name is already there. Replace it?",
                {{"ZipOverwriteYes", "Replace", {PersistentCall{&p, "ZipOverwrite", {}}}, kDanger},
                 {"ZipOverwriteNo", "Keep it", {}}});
  return &p;
}

// Builds the hidden model of one list row. The row as a whole is a button that sends Open to its
// own FileData, and the switch at its right end sends OnValueChanged to the same object.
GameObject* entryTemplate(eng::Scene& s, GameObject& holder) {
  GameObject& e = makeRect(s, holder, "FileEntry", kTop, kTop, {0, 0}, {700, 60});
  // The list's layout group controls the height of its rows, so the 60 is given as a layout size
  // as well as in the rectangle.
  layoutSize(e, -1, 60);
  auto& bg = panel(e, kTile, 10);
  auto* b = e.addComponent<eng::Button>();
  b->targetGraphic = &bg;
  b->onClick.persistent = {PersistentCall{&e, "Open", {}}};
  // filesManager is not set here; until a row is given one, its Open and OnValueChanged do
  // nothing.
  auto* d = e.addComponent<FileData>();
  d->button = b;
  // In the order of files::Kind, because FileData uses index to pick the icon: kMod is 2 and gives
  // "mod".
  d->modeIcons = {"folder", "save", "mod", "zip", "back"};
  GameObject& icon = makeRect(s, e, "Icon", {0, 0.5f}, {0, 0.5f}, {10, 0}, {44, 44});
  auto* img = icon.addComponent<eng::UiImage>();
  img->preserveAspect = true;
  // The icon does not catch touches, so a tap on it still reaches the row's button. The check mark
  // is set the same way for the switch.
  img->raycastTarget = false;
  d->icon = img;
  GameObject& name = makeRect(s, e, "Label", {0, 0.5f}, {0, 0.5f}, {68, 0}, {560, 52});
  d->label = &label(name, "", 24, kText, eng::TextAnchor::MiddleLeft);
  GameObject& sw = makeRect(s, e, "Select", {1, 0.5f}, {1, 0.5f}, {-10, 0}, {48, 48});
  auto& swBg = panel(sw, {0.32f, 0.33f, 0.38f, 1}, 8);
  auto* toggle = sw.addComponent<eng::Toggle>();
  toggle->targetGraphic = &swBg;
  GameObject& mark = makeRect(s, sw, "Check", kCentre, kCentre, {0, 0}, {40, 40});
  auto* check = mark.addComponent<eng::UiImage>();
  check->sprite = "check";
  check->raycastTarget = false;
  toggle->graphic = check;
  // Set without a notification, so that building the row does not count as a change of the
  // selection.
  toggle->setIsOnWithoutNotify(false);
  // No fixed argument is given, since OnValueChanged(bool) needs the switch's state, which differs
  // from one change to the next.
  toggle->onValueChanged.persistent = {PersistentCall{&e, "OnValueChanged", {}}};
  d->toggle = toggle;
  e.setActive(false);
  return &e;
}

}  // namespace

// Builds the window and returns its manager. The scene owns the objects, and the window stays
// hidden until its root is made active.
FilesManager& buildFilesBrowser(eng::Scene& scene) {
  GameObject* root = scene.create("FilesBrowser");
  // Made inactive before anything is added, so the window is not shown half built.
  root->setActive(false);
  auto* canvas = root->addComponent<eng::Canvas>();
  canvas->sortingOrder = 60;
  auto* scaler = root->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;

  GameObject& back = makeRect(scene, *root, "Backdrop", kCentre, kCentre, {0, 0}, {1280, 720});
  stretch(back);
  panel(back, {0.06f, 0.07f, 0.09f, 0.97f}, 0);

  auto* m = root->addComponent<FilesManager>();
  label(makeRect(scene, back, "Title", {0, 1}, {0, 1}, {24, -14}, {300, 52}), "Files", 34, kAccent,
        eng::TextAnchor::MiddleLeft);
  // The three top buttons are placed leftwards from the right edge with gaps of 12: Close takes 24
  // to 164, Downloads 176 to 346, and Game files starts at 358. A new width for one means new
  // positions for those to its left.
  button(scene, back, "FilesCloseButton", "Close", {1, 1}, {1, 1}, {-24, -14}, {140, 52}, kTile,
         {PersistentCall{root, "Close", {}}});
  button(scene, back, "DownloadsButton", "Downloads", {1, 1}, {1, 1}, {-176, -14}, {170, 52}, kTile,
         {PersistentCall{root, "OpenDownloads", {}}});
  button(scene, back, "GameFilesButton", "Game files", {1, 1}, {1, 1}, {-358, -14}, {170, 52}, kTile,
         {PersistentCall{root, "OpenGameFiles", {}}});
  m->pathText = &label(makeRect(scene, back, "Path", {0, 1}, {0, 1}, {24, -74}, {1232, 36}), "", 20, kTextDim,
                       eng::TextAnchor::MiddleLeft);

  GameObject& list = makeRect(scene, back, "FileList", {0, 1}, {0, 1}, {24, -118}, {740, 540});
  panel(list, {0.10f, 0.11f, 0.13f, 1}, 12);
  GameObject& content = makeRect(scene, list, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {740, 100});
  auto& crt = eng::rectOf(content);
  // The anchors span the full width of the list's top edge, so the width below is relative to the
  // list: 0 means exactly as wide. With the pivot at the top, the content grows downwards.
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.setSizeDelta({0, 100});
  auto* v = content.addComponent<eng::VerticalLayoutGroup>();
  v->padding = {10, 10, 10, 10};
  v->spacing = 6;
  // The group sets both sizes of a row, but only the width is stretched. A short list thus keeps
  // its rows at their own height instead of spreading them over the space.
  v->childControlWidth = v->childControlHeight = true;
  v->childForceExpandWidth = true;
  v->childForceExpandHeight = false;
  // The content's height follows its rows, which lets the scroll area know how far it can move.
  content.addComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
  auto* scroll = list.addComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  scroll->content = &crt;
  scroll->viewport = &eng::rectOf(list);
  m->filesContainer = &content;

  // On the 1280 wide layout the list ends at 764 and this area runs from 786 to 1256. Both end 658
  // below the top, just above the status line, which starts at 664.
  GameObject& area = makeRect(scene, back, "ActionArea", {1, 1}, {1, 1}, {-24, -118}, {470, 540});
  m->functionsContainer = &area;
  m->statusText = &label(makeRect(scene, back, "Status", {0, 0}, {0, 0}, {24, 16}, {1232, 40}), "", 22, kText,
                         eng::TextAnchor::MiddleLeft);

  // The holder is inactive, so nothing below it shows, even if a template's own flag is switched
  // on.
  GameObject& holder = makeRect(scene, back, "PanelTemplates", kCentre, kCentre, {0, 0}, {10, 10});
  holder.setActive(false);
  m->fileButton = entryTemplate(scene, holder);
  // This field and the three after it are named as buttons but take whole panels; fileButton above
  // takes the list row.
  m->modFileButton = modFilePanel(scene, holder);
  m->saveFileButton = saveFilePanel(scene, holder);
  m->zipFileButton = zipPanel(scene, holder);
  m->selectedFilesButton = selectionPanel(scene, holder);
  return *m;
}

// The anchor is also the pivot, so with {1, 1} a negative pos moves the whole button inwards from
// the top right corner.
GameObject& buildFilesButton(eng::Scene& scene, GameObject& canvas, FilesManager& browser, Vec2 anchor, Vec2 pos) {
  eng::Button& b = textButton(scene, canvas, "FilesButton", "Files", anchor, anchor, pos, {120, 56}, kTile, 22);
  // The listener keeps a Ref and looks the browser up at each press, so once the browser is gone a
  // press does nothing. A captured plain reference would be left dangling.
  eng::Ref<FilesManager> ref(&browser);
  b.onClick.addListener([ref] {
    if (FilesManager* m = ref.get()) m->gameObject().setActive(true);
  });
  return b.gameObject();
}

}  // namespace files
