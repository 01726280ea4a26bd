// Template files with bad values, as a modder or a broken editor writes them. Each of these used
// to throw out of the reader (and abort the game at start-up), overflow the stack, or abort inside
// Box2D on the first step. Now each is reported with its file and reason, and the rest loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Templates.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string nested(int levels, const std::string& name) {
  std::string s = R"({"name": ")" + name + "\"";
  for (int i = 0; i < levels; ++i) s += R"(, "children": [{"name": "C)" + std::to_string(i) + "\"";
  for (int i = 0; i < levels; ++i) s += "}]";
  return s + "}";
}

struct BadCase {
  const char* file;     // the template's file name (its name is the stem)
  std::string text;     // the file
  const char* logged;   // a line the loader or the first steps log ("": none expected)
  bool loads;           // the template exists afterwards (with the bad value left out)
};

std::vector<BadCase> badCases() {
  return {
      {"BadColour", R"({"components": [{"type": "SpriteRenderer", "color": "#zz0000"}]})",
       "Template BadColour: BadColour.SpriteRenderer: bad value for color", true},
      // A number is a flag as elsewhere (1: add a second one); a word is no flag.
      {"AddNumber", R"({"components": [{"type": "SpriteRenderer"}, {"type": "SpriteRenderer", "add": 1}]})", "", true},
      {"AddWord", R"({"components": [{"type": "Rigidbody2D", "add": "yes"}]})",
       "Template AddWord: AddWord.Rigidbody2D: bad value for add", true},
      {"ActiveYes", R"({"active": "yes", "components": [{"type": "Rigidbody2D"}]})",
       "Template ActiveYes: ActiveYes: bad value for active", true},
      {"EnumRange", R"({"components": [{"type": "Rigidbody2D", "bodyType": 99}]})",
       "Template EnumRange: EnumRange.Rigidbody2D: bad value for bodyType", true},
      {"WideInt", R"({"layer": 1099511627776, "components": [{"type": "Gun", "bulletsPerShot": 1099511627776}]})",
       "Template WideInt: WideInt.Gun: bad value for bulletsPerShot", true},
      {"MassWord", R"({"components": [{"type": "Rigidbody2D", "mass": "heavy"}]})",
       "Template MassWord: MassWord.Rigidbody2D: bad value for mass", true},
      // A number beyond a float's range is no JSON the game reads: the file is refused whole.
      {"HugeFloat", R"({"components": [{"type": "Rigidbody2D", "gravityScale": 1e39}]})",
       "Template failed: DIR/HugeFloat.json: Not valid JSON", false},
      {"DeepTree", nested(100, "DeepTree"), "children nested deeper than 64 levels are left out", true},
      {"DeepText", nested(300, "DeepText"), "Template failed: DIR/DeepText.json: JSON nested deeper than 256", false},
      {"NotJson", R"({"name": )", "Template failed: DIR/NotJson.json: Not valid JSON", false},
      {"LongBox", R"({"components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1e19, 1]}]})",
       "points too far out or not finite", true},
      {"FarMass",
       R"({"components": [{"type": "Rigidbody2D", "useAutoMass": false, "mass": 2, "centerOfMass": [1e9, 0]},
                          {"type": "BoxCollider2D", "size": [1, 1]}]})",
       "centre of mass is not finite or too far out", true},
      {"TwoPoints", R"({"components": [{"type": "Rigidbody2D"}, {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]}]})",
       "shape refused", true},
  };
}

class BadTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Templates::reset();
    scene.service<PhysicsWorld>();
    dir = fs::temp_directory_path() / ("bad-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    scene.clear();
    Templates::reset();
    Scheduler::instance().clear();
    fs::remove_all(dir);
  }
  void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string withDir(std::string line) const {
    if (auto at = line.find("DIR"); at != std::string::npos) line.replace(at, 3, dir.string());
    return line;
  }
  Scene scene;
  Engine engine{scene};
  fs::path dir;
};

}  // namespace

TEST_F(BadTemplateTest, EachBadFileIsReportedWithItsReasonAndTheRestLoads) {
  const auto cases = badCases();
  for (const BadCase& c : cases) {
    // Named inside too, so the lines name the object as the file does.
    std::string text = c.text.find("\"name\"") == std::string::npos ? "{\"name\": \"" + std::string(c.file) + "\", " + c.text.substr(1) : c.text;
    write(dir / (std::string(c.file) + ".json"), text);
  }
  write(dir / "Good.json", R"({"components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
  LogCapture log;
  int loaded = Templates::loadDir(scene, dir.string());
  int want = 1;
  for (const BadCase& c : cases) want += c.loads ? 1 : 0;
  EXPECT_EQ(loaded, want);
  ASSERT_NE(Templates::find("Good"), nullptr) << "the good file loads beside the bad ones";
  // A copy of each that loaded is spawned and the world steps: no Box2D assert fires.
  for (const BadCase& c : cases) {
    if (!c.loads) {
      EXPECT_EQ(Templates::find(c.file), nullptr) << c.file;
      continue;
    }
    ASSERT_NE(Templates::find(c.file), nullptr) << c.file;
    GameObject* copy = Templates::spawn(scene, c.file, {0, 0});
    ASSERT_NE(copy, nullptr) << c.file;
    engine.steps(3);
    scene.destroy(copy);
    scene.flushDestroy();
  }
  for (const BadCase& c : cases)
    if (*c.logged) {
      EXPECT_TRUE(log.contains(withDir(c.logged))) << c.file << ": no line \"" << withDir(c.logged) << "\"";
    }
  EXPECT_EQ(Templates::find("AddNumber")->components().size(), 2u) << "two renderers";
}

TEST_F(BadTemplateTest, TwoTemplatesOfOneNameInDifferentFoldersAreBothReported) {
  write(dir / "a" / "Same.json", R"({"tag": "First"})");
  write(dir / "b" / "Same.json", R"({"tag": "Second"})");
  LogCapture log;
  EXPECT_EQ(Templates::loadDir(scene, dir.string()), 1);
  ASSERT_NE(Templates::find("Same"), nullptr);
  EXPECT_EQ(Templates::find("Same")->tag, "Second") << "the later in path order is kept";
  EXPECT_TRUE(log.contains("Template Same: two templates named Same: " + (dir / "a" / "Same.json").string() + " and " +
                           (dir / "b" / "Same.json").string() + " (the second is kept)"));
  // Loading one folder again is no duplicate.
  LogCapture again;
  EXPECT_EQ(Templates::loadDir(scene, (dir / "a").string()), 1);
  EXPECT_FALSE(again.contains("two templates"));
}

TEST_F(BadTemplateTest, TextThatIsNotUtf8IsRefusedInFilesAndReplacedInDumps) {
  // Files must be UTF-8: the reader refuses them whole, with the reason.
  std::string text = std::string(R"({"name": "Bad)") + "\xff\xfe" + R"("})";
  LogCapture log;
  EXPECT_EQ(Templates::addFromText(scene, "Bad", text, "Bad.json"), nullptr);
  EXPECT_TRUE(log.contains("Template failed: Bad.json: Not valid JSON"));
  // Names and tags typed at the console or read from a save can hold any bytes: the dump (and
  // the console's dump and expect, which print through it) replaces them instead of throwing.
  GameObject* o = scene.create(std::string("Odd") + "\xff\xfe");
  o->tag = "\xc3\x28";
  std::string dumped = dumpText(dumpObject(*o), 1);
  EXPECT_NE(dumped.find("Odd\xef\xbf\xbd"), std::string::npos) << "bad bytes are replaced in the dump";
  EXPECT_TRUE(parseJsonLimited(dumped).ok());
  EXPECT_TRUE(parseJsonLimited(dumpCompact(dumpObject(*o))).ok());
}

TEST_F(BadTemplateTest, ColourTextsReadOnlyWhenEveryDigitIsHex) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{"#ff8000", true}, Case{"#FF800080", true}, Case{"#zz0000", false}, Case{"#12345", false},
                        Case{"ff80001", false}, Case{"#-10000", false}, Case{"# 00000", false}}) {
    Color col{0.5f, 0.5f, 0.5f, 0.5f};
    struct NoRefs : FieldReader {
      void resolveObject(Ref<GameObject>&, const std::string&) override {}
      void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
      void problem(const std::string&) override {}
    } rd;
    EXPECT_EQ(FieldTraits<Color>::read(col, Json(c.text), rd), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(col.r, 1.f) << c.text;
      EXPECT_NEAR(col.g, 128 / 255.f, 1e-6) << c.text;
    } else {
      EXPECT_FLOAT_EQ(col.r, 0.5f) << c.text << " leaves the colour as it was";
    }
  }
}
