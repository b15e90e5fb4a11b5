#pragma once

#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

#include "platform/core/Component.h"

#include <optional>
#include <vector>

// The process-wide state of the app: both level catalogues, the level chosen
// last in each activity and the instruction flags. All of it is class-level
// and lives in memory for the life of the process.
//
// An application-model object placed on a screen keeps itself across screen
// changes and builds the catalogues the first time one is created; any later
// one leaves them as they are. The state can be used without an engine.
class ApplicationModel : public ws::Component {
public:
    ApplicationModel() = default;

    static inline bool LXC_InstructionsPlayed = false;
    static inline bool BNF_OS_InstructionsPlayed = false;
    static inline bool BNF_CS_SpellingPlayed = false;
    static inline bool BNF_CS_ConsonantsPlayed = false;

    // Built once and never replaced nor resized: the current levels, and the
    // game screens, point into these vectors.
    static inline std::optional<std::vector<LXC_Level>> LXC_Levels;
    // A catalogue entry, or null until a level is chosen. A plain pointer is
    // safe because the catalogue lives unchanged until the process ends.
    static inline LXC_Level* LXC_CurrentLevel = nullptr;
    static inline std::optional<std::vector<BNF_Level>> BNF_Levels;
    static inline BNF_Level* BNF_CurrentLevel = nullptr;

    // Builds each catalogue that does not exist yet from the content tables,
    // drawing word choices and tile orders from the engine's random source.
    static void SetLevels();

    // For tests only: forgets both catalogues, the current levels and the
    // flags, as at process start. The app never calls it.
    static void ResetForTests();

protected:
    void Awake() override;
};
