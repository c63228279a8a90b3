#include "core/ObjectPlacer.hpp"

void ObjectPlacer::Procedure(sb::GameObject* obj, sb::Vector3 offSetVector) {
  (void)obj;
  (void)offSetVector;
}

void ObjectPlacer::Place(sb::GameObject* newPiece) {
  (void)newPiece;
}

void ObjectPlacer::PieceCases() {}
