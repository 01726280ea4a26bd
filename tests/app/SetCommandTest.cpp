// The console's set command as scenarios type it: the words are JSON, and a text field gets the
// words as text (a typed "0.4" is the text 0.4, not a number the field refuses). Other fields
// still read numbers, flags, lists and references from the words.
#include <gtest/gtest.h>

#include <string>

#include "app/ObjectCommands.h"
#include "platform/core/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/InputField.h"
#include "platform/time/Scheduler.h"

using namespace eng;

namespace {
class SetCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::instance().clear();
    app::registerObjectCommands();
    field = scene.create("Field")->addComponent<InputField>();
    Console::resetFailures();
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    Console::resetFailures();
  }
  Scene scene;
  InputField* field = nullptr;
};
}  // namespace

TEST_F(SetCommandTest, TextFieldsTakeTheWordsAsText) {
  struct Case {
    const char* line;
    const char* text;
  };
  for (const Case& c : {Case{R"(set Field InputField.text "0.4")", "0.4"}, Case{"set Field InputField.text 12", "12"},
                        Case{"set Field InputField.text true", "true"}, Case{"set Field InputField.text [1, 2]", "[1, 2]"},
                        Case{R"(set Field InputField.text "two words")", "two words"},
                        Case{"set Field InputField.placeholder 7", nullptr}}) {
    LogCapture log;
    EXPECT_TRUE(Console::run(c.line)) << c.line;
    if (c.text) {
      EXPECT_EQ(field->text(), c.text) << c.line;
    }
  }
  EXPECT_EQ(field->placeholder, "7");
  EXPECT_EQ(Console::failures(), 0);
}

TEST_F(SetCommandTest, OtherFieldsStillReadJson) {
  EXPECT_TRUE(Console::run("set Field InputField.characterLimit 5"));
  EXPECT_EQ(field->characterLimit, 5);
  EXPECT_TRUE(Console::run("set Field InputField.readOnly true"));
  EXPECT_TRUE(field->readOnly);
  EXPECT_TRUE(Console::run("set Field InputField.textColor [1, 0, 0, 1]"));
  EXPECT_FLOAT_EQ(field->textColor.g, 0);
  // A number field given text is refused, as before.
  LogCapture log;
  EXPECT_FALSE(Console::run("set Field InputField.characterLimit many"));
  EXPECT_EQ(field->characterLimit, 5);
}
