/*
 * Builds an AudioSource from JSON through the component registry, once with a clip that exists and
 * once with a misspelt one. The fixture registers the audio components and the sound loader first,
 * since create needs the former to know the type name and the latter to turn a clip name into a
 * clip.
 */
#include "engine/audio/audio_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/audio/audio_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

class AudioComponents : public testing::Test {
 protected:
  AudioComponents() {
    registerAudioComponents(registry_);
    addAudioLoader(assets_, std::filesystem::path(CANDYBEAM_ASSET_DIR) / "sounds");
    ctx_.objectName = "Cannon";
  }
  // Declaration order matters: ctx_ is built from engine_ and assets_, and cannon_ refers to an
  // object created by engine_, so these must be initialised before them.
  Engine engine_;
  AssetLibrary assets_;
  ComponentRegistry registry_;
  LoadContext ctx_{engine_, assets_, "scenes/Test.json"};
  Object& cannon_ = engine_.createObject("Cannon");
};

TEST_F(AudioComponents, AudioSourceReadsVolumeAndClip) {
  auto& c = registry_.create("AudioSource", nlohmann::json::parse(R"({"volume": 0.25,
      "clip": "click"})"),
                             cannon_, ctx_);
  auto* s = dynamic_cast<AudioSource*>(&c);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cannon_.getComponent<AudioSource>(), s);
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  ASSERT_TRUE(s->clip());
  EXPECT_EQ(s->clip()->name(), "click");
}

TEST_F(AudioComponents, AMissingClipNamesTheSceneTheFieldAndTheRecipe) {
  try {
    registry_.create("AudioSource", nlohmann::json::parse(R"({"clip": "klick"})"), cannon_, ctx_);
    FAIL();
  } catch (const SceneError& e) {
    // Only fragments are looked for, so the wording may change as long as the scene, the object,
    // the field and the recipe file all stay in the message.
    const std::string what = e.what();
    EXPECT_NE(what.find("scenes/Test.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Cannon"), std::string::npos) << what;
    EXPECT_NE(what.find("clip"), std::string::npos) << what;
    EXPECT_NE(what.find("klick.json"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace engine
