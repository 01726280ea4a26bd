// Counts and sizes read from files are capped before they allocate or loop: a file may say
// 20,000 pellets a shot, an eye of 100,000 pixels a side or a burst of two billion particles, and
// each does what the cap allows, at once. Unchecked, the first exhausts memory and the others
// loop for minutes.
#include <climits>
#include <functional>

#include "WeaponsFixture.h"
#include "humans/Pixel.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/SparkRandomize.h"

using namespace eng;

namespace {
class DataCapsTest : public WeaponsTest {};
}  // namespace

TEST_F(DataCapsTest, CountsFromFilesStopAtTheirCaps) {
  struct Case {
    const char* what;
    std::function<int()> run;  // sets the file's value, does the work, returns how many came of it
    int cap;
  };
  const Case cases[] = {
      {"pellets of one shot",
       [this] {
         Gun* g = gun("Shotgun");
         g->bulletsPerShot = 20000;
         settle();
         g->Active();
         return int(live<Bullet>().size());
       },
       Gun::kMaxBulletsPerShot},
      {"particles of one burst",
       [this] {
         // Set up as a template is: the fields first, then the object comes alive and plays.
         GameObject* o = scene.create("Sparks");
         o->setActive(false);
         auto* ps = o->addComponent<ParticleSystem>();
         ps->maxParticles = INT_MAX;
         ps->rateOverTime = 0;
         ps->startLifetime = 10;
         ps->bursts = {{0.f, 2000000000, 1, 0.f}};
         o->setActive(true);
         settle();
         ps->simulate(0.05f);  // what the renderer does after a frame
         return ps->particleCount();
       },
       ParticleSystem::kMaxParticlesCap},
      {"spark angles of a system of two billion particles",
       [this] {
         GameObject* o = scene.create("Sparks");
         o->setActive(false);
         auto* ps = o->addComponent<ParticleSystem>();
         ps->maxParticles = INT_MAX;
         auto* sr = o->addComponent<SparkRandomize>();
         sr->system = ps;
         o->setActive(true);
         settle();
         return int(sr->rand.size());
       },
       ParticleSystem::kMaxParticlesCap},
      {"eye pixels of a 40 x 40 head",
       [this] {
         GameObject* o = scene.create("Head");
         o->setActive(false);
         o->addComponent<SpriteRenderer>()->sprite = picture(40, 40, {200, 150, 120, 255});
         auto* px = o->addComponent<Pixel>();
         px->firstSprite = picture(40, 40, {200, 150, 120, 255});
         px->secondSprite = picture(40, 40, {180, 30, 30, 255});
         px->thirdSprite = picture(40, 40, {240, 240, 230, 255});
         px->targetPixel = {0, 0};
         px->eyeSize = {1e5f, 1e5f};
         auto* hc = o->addComponent<HumanController>();
         hc->isHead = true;
         hc->head = o;
         o->setActive(true);
         settle();  // the eye is drawn at the start
         int black = 0;
         for (int y = 0; y < 40; ++y)
           for (int x = 0; x < 40; ++x) black += px->texture->getPixel32(x, y) == Color32{0, 0, 0, 255};
         return black;
       },
       40 * 40},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.cap) << c.what;
}
