#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace floatfall {

/// The waiting room: reveals the hidden bots one by one in a random order, each with smoke, the
/// join sound and the k/n counter, then starts the match through the root manager.
class CountDownStart : public engine::Behaviour {
public:
    /// The waiting counter (rich text); its object is shown during the waiting room.
    engine::Ref<engine::Text> waiting;
    /// Effect spawned where a bot appears.
    engine::AssetRef<engine::GameObject> smoke;
    /// Hint panel shown while waiting, slid away when the match starts.
    engine::Ref<engine::GameObject> tutorial;

    /// Shuffles the match controller's bots, then runs the waiting room.
    void OnStart();
    template <class T> static void Shuffle(std::vector<T>& list);

    /// The counter's text when `arrived` of `total` players are in.
    static std::string WaitingText(int arrived, int total);

private:
    engine::Routine WaitingRoom();
};

} // namespace floatfall

#include "match/resources/GameResource.h"

template <class T> void floatfall::CountDownStart::Shuffle(std::vector<T>& list) {
    GameResource::Shuffle(list);
}
