/*
 * Searches a parent's children at intervals until a component of the wanted class turns up, then
 * completes the step. SetActive turns the search on; a match or HandleDone turns it off.
 */
#include "game/ui/tutorial/HasObjectsOfType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(HasObjectsOfType);

void HasObjectsOfType::Reflect(engine::TypeBuilder<HasObjectsOfType>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("Parent", &HasObjectsOfType::Parent);
    t.Field("TypeName", &HasObjectsOfType::typeName);
    t.Field("timeoutCheck", &HasObjectsOfType::timeoutCheck);
}

void HasObjectsOfType::SetActive() {
    PlayerObjective::SetActive();
    typeToCheck = typeName;
    checking = true;
}

void HasObjectsOfType::Update() {
    // Walking the whole hierarchy is limited to once per timeoutCheck seconds: after a search at
    // 10.0 with 0.3 set, the next runs after 10.3.
    if (!checking || engine::Time::time - lastCheckTime <= timeoutCheck) return;
    lastCheckTime = engine::Time::time;
    if (!Parent) return;
    for (engine::Component* c : Parent->gameObject()->GetComponentsInChildren<engine::Component>(false)) {
        if (!ComponentIsOfType(c, typeToCheck)) continue;
        checking = false;
        Complete();
        return;
    }
}

void HasObjectsOfType::HandleDone() {
    PlayerObjective::HandleDone();
    checking = false;
}
