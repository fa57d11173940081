/*
 * Defines the ranges for speed and ramp ticks, and the ramp's steps: Restart resets it, then each
 * tick Advance moves the current speed and BrakeIfNear may switch it to braking.
 */
#include "scene/MotionRamp.h"

const DataRange::Declared& MotionRamp::kSpeedRange =
    DataRange::Declare("Motion", "speed", -1000.0, 1000.0);
const DataRange::Declared& MotionRamp::kUpTicksRange =
    DataRange::Declare("Motion", "rampUpTicks", 0, 1875);
const DataRange::Declared& MotionRamp::kDownTicksRange =
    DataRange::Declare("Motion", "rampDownTicks", 0, 1875);

#include <cmath>

void MotionRamp::Restart()
{
    m_Current = 0.0f;
    m_Phase = ACCELERATING;
}

void MotionRamp::Advance(bool signedSpeed)
{
    if (m_Phase == ACCELERATING) {
        // Equal steps of S/(rampUpTicks+1): speed 4 with rampUpTicks 1 goes 2, then 4.
        m_Current = m_Current + m_Speed / (static_cast<float>(m_UpTicks) + 1.0f);
        const bool reached =
            signedSpeed && m_Speed <= 0.0f ? m_Current <= m_Speed : m_Current >= m_Speed;
        if (reached)
            m_Current = m_Speed;
        if (m_Current == m_Speed)
            m_Phase = CRUISING;
    } else if (m_Phase == DECELERATING) {
        // Braking from 3 with rampDownTicks 2 goes 2, 1, 0.
        m_Current = m_Current - m_BrakeFrom / (static_cast<float>(m_DownTicks) + 1.0f);
    }
}

void MotionRamp::BrakeIfNear(float remaining, bool signedSpeed)
{
    const float speed = signedSpeed ? std::fabs(m_Current) : m_Current;
    // rampDownTicks 4 at speed 2 brakes once 4 px or less remain.
    if (remaining <= static_cast<float>(m_DownTicks) * speed * 0.5f) {
        m_Phase = DECELERATING;
        m_BrakeFrom = m_Current;
    }
}
