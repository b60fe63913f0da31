// Experience: the run's experience bar and level counter, one per map scene. Enemies call
// AddExperience from their death (through ExperienceReceiver), experience pick-ups from their
// action, and the level-up panel with 0 as it closes; each time the collected experience reaches the
// requirement of the level, the level-up panel is shown. "MaxLevel" from the progress store caps the
// level-ups of a run.
#pragma once

#include "platform/core/Handle.hpp"
#include "run/ExperienceReceiver.hpp"

namespace rw {

class GameObject;
class Image;

class Experience : public ExperienceReceiver {
public:
    /// The experience bar of the loaded map scene (null when there is none); set at creation.
    static Experience* Instance() { return _instance.Get(); }

    // ---- Scene values ------------------------------------------------------------------
    /// How far the bar moves toward its target each frame (0..1, independent of frame time).
    float _lerp = 0.1f;
    /// Experience needed for the first level-up.
    int _startExperience = 10;
    /// Added to the requirement for each further level.
    int _increase = 5;

    // ---- Taken at creation -------------------------------------------------------------
    /// The bar: the object's own image; its fill amount shows the progress (above 1 reads full).
    Ref<Image> _image;
    /// The level-up panel, the object carrying Abilities; found although it is hidden.
    Ref<GameObject> _abilities;

    // ---- State -------------------------------------------------------------------------
    /// Experience collected toward the next level-up.
    float _experience = 0;
    /// Level-ups reached in this run, from 0.
    int _indexLevel = 0;
    /// Most level-ups allowed in this run ("MaxLevel", 0 when absent).
    int _maxLevel = 0;
    /// Fill amount the bar moves toward.
    float _targetValue = 0;
    /// Factor applied to every gain; raised by ExperienceGains.
    float Multiplier = 1;

    void OnCreate() override;
    /// Moves the bar toward its target (also while the run stands still).
    void OnUpdate() override;

    /// Adds `value` × Multiplier; makes at most one level-up per call, showing the panel.
    void AddExperience(float value) override;
    /// The requirement of the next level-up.
    int GetExperience() const;

private:
    static inline Ref<Experience> _instance;
};

}  // namespace rw
