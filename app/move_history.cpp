// The record of the player's moves and the steps back and forward through it. Every step
// replays a move through ReplayMove, which is never recorded. A move is a turn number, negative
// for a turn made the other way round.
#include "app/cube_form.h"

#include "platform/ui/speed_button.h"

void TCubeForm::RecordMove(int turn)
{
    sbPause->SetDown(false);
    LastMoveTime = Now();
    if (static_cast<int>(Moves.size()) > Position) Moves.resize(static_cast<std::size_t>(Position));
    Moves.push_back(turn);
    ++Position;
    ++StepsDone;
    UpdateHistoryButtons();
}

void TCubeForm::UpdateHistoryButtons()
{
    const bool behind = Position > 0;
    const bool ahead = Position < static_cast<int>(Moves.size());
    sbHome->setEnabled(behind);
    sbBackward->setEnabled(behind);
    sbFarward->setEnabled(ahead);
    sbEnd->setEnabled(ahead);
}

void TCubeForm::sbBackwardClick(QObject*)
{
    if (Position <= 0) return;
    TurnDirection = -1;
    --Position;
    ReplayMove(Moves[static_cast<std::size_t>(Position)]);
    TurnDirection = 1;
    sbFarward->setEnabled(true);
    sbEnd->setEnabled(true);
    if (Position == 0) {
        sbBackward->setEnabled(false);
        sbHome->setEnabled(false);
    }
}

void TCubeForm::sbFarwardClick(QObject*)
{
    if (Position >= static_cast<int>(Moves.size())) return;
    const std::intptr_t move = Moves[static_cast<std::size_t>(Position)];
    ++Position;
    ReplayMove(move);
    sbBackward->setEnabled(true);
    sbHome->setEnabled(true);
    if (Position == static_cast<int>(Moves.size())) {
        sbFarward->setEnabled(false);
        sbEnd->setEnabled(false);
    }
}

void TCubeForm::sbHomeClick(QObject*)
{
    while (Position > 0) sbBackwardClick(this);
}

void TCubeForm::sbEndClick(QObject*)
{
    while (Position < static_cast<int>(Moves.size())) sbFarwardClick(this);
}
