#pragma once
// Primitive objects: a unit cube (BoxCollider of size 1) and a sphere of diameter 1
// (SphereCollider of radius 0.5), each drawn by a MeshRenderer with the matching shared mesh
// and the primitives' default material (white, shared by every primitive). Scale the object to
// size them; add a RigidBody to make them move; replace the renderer's material to recolour.
#include <memory>
#include <string>

namespace kelvora {

class Engine;
class Material;
class Object;

Object& createCube(Engine& engine, std::string name = "Cube");
Object& createSphere(Engine& engine, std::string name = "Sphere");

// The material primitives start with; one for the process.
std::shared_ptr<Material> primitiveMaterial();

}  // namespace kelvora
