// Inside the layer only: the balloon a digits-only edit (ES_NUMBER) shows
// at itself when a key would type anything but a digit, which the edit does
// not take: "Unacceptable Character" over "You can only type a number
// here.", as the classic edit control says it. It goes with the next key in
// that edit, a focus change, or after kNumberBalloonMs.
#pragma once

class QLineEdit;

inline constexpr char kNumberBalloonTitle[] = "Unacceptable Character";
inline constexpr char kNumberBalloonText[] = "You can only type a number here.";
inline constexpr int kNumberBalloonMs = 5000;

// Shows the balloon just under the edit, at its text cursor.
void ShowNumberBalloon(QLineEdit* edit);
// Hides the balloon if `edit` shows it.
void HideNumberBalloon(const QLineEdit* edit);
