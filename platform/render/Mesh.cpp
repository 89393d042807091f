/*
 * Builds triangle meshes from a caller's lists or from formulas, with normals, uvs and bounds
 * filled in. Sphere and Capsule hand rows of angles to Lathe; Lathe and Cylinder lay out grids and
 * leave the winding to OrientOutwards, while Box, Plane and Quad order their own corners.
 * Primitive picks a builder, scales the unit mesh and caches it for sharing. Bounds come last
 * because they read the final positions.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace tr {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Splits a quad along the diagonal a-c. The corners must follow its perimeter, and their direction
// sets the winding of both triangles.
void AddQuadIndices(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Generators below lay out grids without minding the winding; this turns every triangle so that
// its face normal agrees with its vertex normals, which is what "outside" means for them.
void OrientOutwards(Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle without area, as at a sphere's pole, gives a dot product of about zero; either
    // winding does for it.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// Rows of latitude (polar angle, vertical offset) swept around Y: spheres and capsules.
std::shared_ptr<Mesh> Lathe(const std::vector<std::pair<float, float>>& rows, float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  const int s = std::max(3, segments);
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto [theta, offset] = rows[r];
    // Each row has s + 1 vertices: the last repeats the first position with u = 1, so the texture
    // does not run backwards across the final segment.
    for (int i = 0; i <= s; ++i) {
      const float phi = 2.f * PI * static_cast<float>(i) / static_cast<float>(s);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      // v falls from 1 to 0 evenly by row, not by distance. The division needs at least two rows.
      const glm::vec2 uv(static_cast<float>(i) / static_cast<float>(s),
                         1.f - static_cast<float>(r) / static_cast<float>(rows.size() - 1));
      m->vertices.push_back({n * radius + glm::vec3(0.f, offset, 0.f), n, uv});
    }
  }
  // With 24 segments the stride is 25, so column i of row r is vertex 25r + i. The default
  // sphere's 17 rows give 425 vertices and 16 * 24 * 2 = 768 triangles.
  const auto stride = static_cast<std::uint32_t>(s + 1);
  for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(s); ++i)
      AddQuadIndices(*m, r * stride + i, r * stride + i + 1, (r + 1) * stride + i + 1, (r + 1) * stride + i);
  OrientOutwards(*m);
  m->RecalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromLists(const std::vector<glm::vec3>& positions,
                                      const std::vector<std::uint32_t>& indices,
                                      const std::vector<glm::vec3>& normals,
                                      const std::vector<glm::vec2>& uvs) {
  auto m = std::make_shared<Mesh>();
  // Checked first because RecalculateNormals looks up vertices without a range check. An empty
  // index list passes and gives vertices without triangles.
  const bool valid =
      indices.size() % 3 == 0 &&
      std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
  if (!valid) return m;
  m->vertices.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    m->vertices[i].position = positions[i];
    if (i < uvs.size()) m->vertices[i].uv = uvs[i];
    if (i < normals.size()) m->vertices[i].normal = normals[i];
  }
  m->indices = indices;
  // Even one missing normal has them all recomputed, replacing those the caller gave.
  if (normals.size() < positions.size()) m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
  // could hold just one normal and would shade as if rounded.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u and v span the face with cross(u, v) = n, so the corners below wind outwards.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (glm::vec2 st : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
      const glm::vec3 p = n * 0.5f + u * (st.x - 0.5f) + v * (st.y - 0.5f);
      m->vertices.push_back({p * size, n, st});
    }
    AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  std::vector<std::pair<float, float>> rows;
  const int r = std::max(2, rings);
  for (int i = 0; i <= r; ++i) rows.emplace_back(PI * static_cast<float>(i) / static_cast<float>(r), 0.f);
  return Lathe(rows, radius, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  // height includes the caps: 2 with radius 0.5 puts the cap centres at y = 0.5 and -0.5 and the
  // tips at 1 and -1. A height below the diameter clamps to 0 and gives a sphere.
  const float half = std::max(0.f, height * 0.5f - radius);
  const int c = std::max(1, capRings);
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= c; ++i)
    rows.emplace_back(0.5f * PI * static_cast<float>(i) / static_cast<float>(c), half);
  // The equator comes twice, once at each offset; the band Lathe fills between those two rows is
  // the straight wall.
  for (int i = 0; i <= c; ++i)
    rows.emplace_back(0.5f * PI + 0.5f * PI * static_cast<float>(i) / static_cast<float>(c), -half);
  return Lathe(rows, radius, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  const int s = std::max(3, segments);
  const float h = height * 0.5f;
  // Top vertices get even indices and bottom ones odd, so segment i joins 2i and 2i + 1 to 2i + 2
  // and 2i + 3.
  for (int i = 0; i <= s; ++i) {
    const float phi = 2.f * PI * static_cast<float>(i) / static_cast<float>(s);
    const glm::vec3 n(std::cos(phi), 0.f, std::sin(phi));
    const float u = static_cast<float>(i) / static_cast<float>(s);
    m->vertices.push_back({n * radius + glm::vec3(0, h, 0), n, {u, 1.f}});
    m->vertices.push_back({n * radius - glm::vec3(0, h, 0), n, {u, 0.f}});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(s); ++i)
    AddQuadIndices(*m, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
  // The caps repeat the rim with vertical normals, which keeps the edge sharp. Both fans go round
  // the same way, so the upper one starts out facing down and OrientOutwards turns it.
  for (float side : {1.f, -1.f}) {
    const glm::vec3 n(0.f, side, 0.f);
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({n * h, n, {0.5f, 0.5f}});
    for (int i = 0; i <= s; ++i) {
      const float phi = 2.f * PI * static_cast<float>(i) / static_cast<float>(s);
      const glm::vec3 d(std::cos(phi), 0.f, std::sin(phi));
      m->vertices.push_back({d * radius + n * h, n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(s); ++i)
      m->indices.insert(m->indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
  OrientOutwards(*m);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 n(0, 1, 0);
  for (glm::vec2 st : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
    m->vertices.push_back({glm::vec3((st.x - 0.5f) * size.x, 0.f, (st.y - 0.5f) * size.y), n, st});
  m->indices = {0, 3, 2, 0, 2, 1};  // cross((0,0,1), (1,0,1)) points up
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 n(0, 0, -1);
  for (glm::vec2 st : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
    m->vertices.push_back({glm::vec3((st.x - 0.5f) * size.x, (st.y - 0.5f) * size.y, 0.f), n, st});
  m->indices = {0, 3, 2, 0, 2, 1};  // cross((0,1,0), (1,1,0)) points to -Z
  m->RecalculateBounds();
  return m;
}

// Callers with equal type, size and detail get the same mesh, so a change to it shows for all of
// them. Entries stay in the cache until the program ends.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type, glm::vec3 size, Detail detail) {
  static std::map<std::tuple<int, float, float, float, int>, std::shared_ptr<Mesh>> cache;
  const auto key = std::make_tuple(static_cast<int>(type), size.x, size.y, size.z, static_cast<int>(detail));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  switch (type) {
    case PrimitiveType::None:
      m = std::make_shared<Mesh>();
      break;
    case PrimitiveType::Box:
      m = Box();
      break;
    case PrimitiveType::Sphere:
      m = detail == Detail::Full     ? Sphere()
          : detail == Detail::Medium ? Sphere(0.5f, 12, 8)
                                     : Sphere(0.5f, 8, 6);
      break;
    case PrimitiveType::Cylinder:
      m = detail == Detail::Full ? Cylinder() : Cylinder(0.5f, 2.f, detail == Detail::Medium ? 12 : 8);
      break;
    case PrimitiveType::Capsule:
      m = detail == Detail::Full     ? Capsule()
          : detail == Detail::Medium ? Capsule(0.5f, 2.f, 12, 3)
                                     : Capsule(0.5f, 2.f, 8, 2);
      break;
    case PrimitiveType::Plane:
      m = Plane();
      break;
    case PrimitiveType::Quad:
      m = Quad();
      break;
  }
  // The builders return a new mesh on each call, so scaling in place touches no cached one.
  if (size != glm::vec3(1.f)) {
    // Normals take the inverse scale so that they stay perpendicular to the stretched surface.
    auto safe = [](float s) { return std::abs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; };
    // For size (2, 1, 1) a normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894,
    // 0) at unit length. safe keeps the sign, so a mirrored axis flips its normals too, and avoids
    // dividing by zero.
    const glm::vec3 inv(1.f / safe(size.x), 1.f / safe(size.y), 1.f / safe(size.z));
    for (auto& v : m->vertices) {
      v.position *= size;
      v.normal = glm::normalize(v.normal * inv);
    }
    // A mirroring scale turns the faces inside out; wind them back.
    if (size.x * size.y * size.z < 0.f)
      for (size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
    m->RecalculateBounds();
  }
  cache.emplace(key, m);
  return m;
}

void Mesh::RecalculateNormals() {
  for (auto& v : vertices) v.normal = glm::vec3(0.f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto& a = vertices[indices[i]];
    auto& b = vertices[indices[i + 1]];
    auto& c = vertices[indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product's length is twice the triangle's area, so large faces weigh more. Faces
    // that share vertices shade smoothly; a hard edge needs separate ones.
    a.normal += face;
    b.normal += face;
    c.normal += face;
  }
  for (auto& v : vertices) {
    const float len = glm::length(v.normal);
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise and
    // gets straight up.
    v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0, 1, 0);
  }
}

// Vertices that no index names count too. An x range of -1 to 3 gives center 1 and extents 2.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    center = extents = glm::vec3(0.f);
    return;
  }
  glm::vec3 lo = vertices[0].position, hi = lo;
  for (const auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

}  // namespace tr
