#include "platform/ui/ModelPicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/res/Templates.h"
#include "platform/ui/Image.h"

namespace tr::ui {
namespace {
using Key = std::tuple<std::string, std::string, int, float, float>;

std::map<Key, std::shared_ptr<Sprite>>& Cache() {
  static std::map<Key, std::shared_ptr<Sprite>> cache;
  return cache;
}
std::set<Key>& Failed() {
  static std::set<Key> failed;
  return failed;
}
int drawn = 0;

// The renderers that show when the template's copy is active: below `top`, every object on the
// way must be active itself and the renderer enabled. `top` counts as active, so that a part
// kept hidden until fitted still has its picture.
void Visible(const Transform& t, bool top, std::vector<MeshRenderer*>& out) {
  if (!top && !t.object().activeSelf()) return;
  for (MeshRenderer* r : t.object().GetComponents<MeshRenderer>())
    if (r->enabled()) out.push_back(r);
  for (int i = 0; i < t.childCount(); ++i) Visible(*t.GetChild(i), false, out);
}

// The world box of the renderers' meshes.
bool Bounds(const std::vector<MeshRenderer*>& renderers, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(1e30f);
  hi = glm::vec3(-1e30f);
  for (MeshRenderer* r : renderers) {
    const auto& mesh = r->mesh();
    if (!mesh || mesh->indices.empty()) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner =
          mesh->boundsCenter() +
          mesh->boundsExtents() * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const glm::vec3 p(model * glm::vec4(corner, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return lo.x <= hi.x;
}
}  // namespace

std::string ModelPicture::AuthoringError() const {
  if (templatePath.empty()) return "a model picture needs a \"template\"";
  if (size < 1 || size > MAX_SIZE)
    return "a model picture's \"size\" must be 1 to " + std::to_string(MAX_SIZE) + ", not " +
           std::to_string(size);
  return {};
}

void ModelPicture::OnEnable() {
  if (applied) return;
  auto* image = object().GetComponent<Image>();
  if (!image) return;
  auto sprite = Picture(templatePath, child, size, yaw, pitch);
  if (!sprite) return;
  applied = true;
  image->sprite = SpriteRef(sprite);
  image->SetVerticesDirty();
}

std::shared_ptr<Sprite> ModelPicture::Picture(const std::string& templatePath, const std::string& child,
                                              int size, float yaw, float pitch) {
  Renderer* renderer = Renderer::Instance();
  if (!renderer || !renderer->DrawsPixels() || templatePath.empty()) return nullptr;
  size = std::clamp(size, 1, MAX_SIZE);
  const Key key{templatePath, child, size, yaw, pitch};
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  // A picture that cannot be drawn is not tried again (entries are enabled each time a pad opens).
  if (Failed().contains(key)) return nullptr;
  const auto fail = [&](const std::string& why) -> std::shared_ptr<Sprite> {
    Failed().insert(key);
    LogError("model picture of " + templatePath + ": " + why);
    return nullptr;
  };

  // An inactive stage: the copy's components never start, so the picture runs none of its
  // behaviours, and no frame's camera sees it.
  Object* stage = CreateObject("model picture");
  stage->SetActive(false);
  const auto cleanUp = [&] { Engine::Get().DestroyNow(stage); };
  Object* model = Templates::Instantiate(templatePath, &stage->transform());
  if (!model) {
    cleanUp();
    return fail("the template does not load");
  }
  const Transform* top = child.empty() ? &model->transform() : model->transform().FindDeep(child);
  if (!top) {
    cleanUp();
    return fail("no object \"" + child + "\" in it");
  }
  std::vector<MeshRenderer*> renderers;
  Visible(*top, true, renderers);
  glm::vec3 lo, hi;
  if (!Bounds(renderers, lo, hi)) {
    cleanUp();
    return fail("nothing to draw");
  }

  Object* eye = CreateObject("picture camera", &stage->transform());
  eye->transform().SetEulerAngles({pitch, yaw - 90.f, 0.f});
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographic = true;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.f);
  camera->targetTexture = Texture::RenderTarget(size, size, "model picture");
  // Framed to the box as the camera sees it, with a small margin.
  const glm::vec3 centre = (lo + hi) * 0.5f;
  const glm::quat turn = eye->transform().rotation();
  glm::vec3 viewLo(1e30f), viewHi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    const glm::vec3 v = glm::inverse(turn) * (corner - centre);
    viewLo = glm::min(viewLo, v);
    viewHi = glm::max(viewHi, v);
  }
  const glm::vec3 half = glm::max((viewHi - viewLo) * 0.5f, glm::vec3(1e-3f));
  camera->orthographicSize = std::max(half.x, half.y) * 1.08f;
  eye->transform().SetPosition(centre - turn * glm::vec3(0.f, 0.f, half.z + 1.f));
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 1.5f + 2.f * half.z;

  // A key light from above, in front and to the left of the view, and a weak fill from the other side.
  Object* keyObject = CreateObject("picture key light", &stage->transform());
  keyObject->transform().SetRotation(turn * glm::quat(glm::radians(glm::vec3(40.f, 35.f, 0.f))));
  auto* keyLight = keyObject->AddComponent<Light>();
  keyLight->type = LightType::Directional;
  keyLight->intensity = 1.1f;
  Object* fillObject = CreateObject("picture fill light", &stage->transform());
  fillObject->transform().SetRotation(turn * glm::quat(glm::radians(glm::vec3(10.f, -60.f, 0.f))));
  auto* fill = fillObject->AddComponent<Light>();
  fill->type = LightType::Directional;
  fill->intensity = 0.35f;
  Light* lights[] = {keyLight, fill};

  tr::Image pixels;
  const bool ok = renderer->DrawOffscreen(*camera, renderers, lights, &pixels);
  cleanUp();
  if (!ok) return fail("the renderer could not draw it");
  ++drawn;
  auto texture = std::make_shared<Texture>(std::move(pixels), "picture of " + templatePath);
  texture->mipmaps = false;  // the UI shows it at about the size it was rendered at
  auto sprite = Sprite::Create(std::move(texture));
  Cache().emplace(key, sprite);
  return sprite;
}

int ModelPicture::PicturesDrawn() {
  return drawn;
}

void ModelPicture::ClearCache() {
  Cache().clear();
  Failed().clear();
}

}  // namespace tr::ui
