#pragma once
/// Everything the game uses of the physics layer.
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Effectors.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
