/*
 * Compares the device's current UI mode with Android's television constant, both fetched through
 * JNI. The query goes from the activity to its system service and then to that service's mode,
 * while class lookups supply the service name and the constant. Each step needs the reference or
 * ID before it, so check runs between them and turns a Java exception or a null into a C++ one.
 * LocalRef frees the references on both the normal and the throwing path.
 */
#include "engine/platform/android_ui_mode.h"

#include <SDL_system.h>
#include <jni.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

/// Deletes a JNI local reference at the end of its scope: the game's thread never returns to
/// Java, so local references would otherwise pile up with every call.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  [[nodiscard]] jobject get() const { return ref_; }
  // The cast is unchecked: call this only on a reference that came from FindClass or
  // GetObjectClass.
  [[nodiscard]] jclass cls() const { return static_cast<jclass>(ref_); }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// The exception is tested before ok and cleared before throwing, because most JNI calls are not
// allowed while one is pending and the thread carries on using this environment.
void check(JNIEnv* env, bool ok, const char* what) {
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    throw std::runtime_error(std::string("Android UI mode query failed: ") + what);
  }
  if (!ok) throw std::runtime_error(std::string("Android UI mode query failed: ") + what);
}

}  // namespace

bool androidIsTelevision() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) throw std::runtime_error("Android UI mode query failed: no JNI environment");
  // SDL hands out a new local reference here, which the caller has to delete.
  const LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
  check(env, activity.get() != nullptr, "no current activity");

  const LocalRef context(env, env->FindClass("android/content/Context"));
  check(env, context.get() != nullptr, "android.content.Context");
  const jfieldID serviceField =
      env->GetStaticFieldID(context.cls(), "UI_MODE_SERVICE", "Ljava/lang/String;");
  check(env, serviceField != nullptr, "UI_MODE_SERVICE");
  const LocalRef serviceName(env, env->GetStaticObjectField(context.cls(), serviceField));
  check(env, serviceName.get() != nullptr, "UI_MODE_SERVICE");

  const LocalRef activityClass(env, env->GetObjectClass(activity.get()));
  const jmethodID getSystemService = env->GetMethodID(activityClass.cls(), "getSystemService",
                                                      "(Ljava/lang/String;)Ljava/lang/Object;");
  check(env, getSystemService != nullptr, "getSystemService");
  const LocalRef uiModeManager(
      env, env->CallObjectMethod(activity.get(), getSystemService, serviceName.get()));
  check(env, uiModeManager.get() != nullptr, "getSystemService");

  const LocalRef managerClass(env, env->GetObjectClass(uiModeManager.get()));
  const jmethodID getCurrentModeType =
      env->GetMethodID(managerClass.cls(), "getCurrentModeType", "()I");
  check(env, getCurrentModeType != nullptr, "getCurrentModeType");
  const jint modeType = env->CallIntMethod(uiModeManager.get(), getCurrentModeType);
  // An int result has no value that signals failure, so ok is simply true and only a pending
  // exception can make this throw.
  check(env, true, "getCurrentModeType");

  const LocalRef configuration(env, env->FindClass("android/content/res/Configuration"));
  check(env, configuration.get() != nullptr, "android.content.res.Configuration");
  const jfieldID televisionField =
      env->GetStaticFieldID(configuration.cls(), "UI_MODE_TYPE_TELEVISION", "I");
  check(env, televisionField != nullptr, "UI_MODE_TYPE_TELEVISION");
  const jint television = env->GetStaticIntField(configuration.cls(), televisionField);

  return modeType == television;
}

}  // namespace engine
