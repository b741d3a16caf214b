#pragma once
// Primitive objects with their default colliders: a unit cube (BoxCollider of size 1) and a
// sphere of diameter 1 (SphereCollider of radius 0.5). Scale the object to size them; add a
// RigidBody to make them move.
#include <string>

namespace kelvora {

class Engine;
class Object;

Object& createCube(Engine& engine, std::string name = "Cube");
Object& createSphere(Engine& engine, std::string name = "Sphere");

}  // namespace kelvora
