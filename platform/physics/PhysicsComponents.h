#pragma once

namespace tr {
// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody by their
// class names, so scenes and templates can name them. Safe to call more than once.
void RegisterPhysicsComponents();
}  // namespace tr
