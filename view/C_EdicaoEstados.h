#pragma once
// The rules of the load-states form: its own copy of the model's state list, each entry
// remembering the model state it stands for, edited by adding, renaming, deleting and
// reordering; only Aplicar writes the result into the model, in one undo step, with the loads
// and the combinations' factors following their states. Locked states (generated ones such as
// the self-weight state) can be neither renamed nor deleted. The form only moves this state
// into its widgets and back.
#include <string>
#include <string_view>
#include <vector>

#include "ListaTextos.h"

class CCarregamentos;
class CGfx3D;

// One entry of the form's list: the name shown and the model state it stands for (-1: a state
// added in the form).
struct SEstadoEditado {
    std::string Nome;
    int Origem = -1;
};

class CEdicaoEstados {
public:
    // The name edit holds at most this many characters.
    static constexpr int TamanhoMaximoNome = 19;

    // The list from the model's states, focused on its current state; list mode.
    void Carregar(const CCarregamentos& carregamentos);
    // Not among the locked names, compared without regard to case.
    bool NomeLivre(std::string_view nome) const;

    // "&Adicionar": presets the name with "Estado" and the next number and opens the panel;
    // with 250 entries it shows the limit instead (false).
    bool Adicionar();
    // "&Renomear" or a double click: opens the panel on the focused entry when it is free.
    bool Renomear();
    // "Confirma": the panel's name (cut to TamanhoMaximoNome) is appended, or replaces the
    // focused entry's name; refused, the panel staying open, when a name involved is locked.
    bool Confirmar();
    // "Desiste": the panel closes and its name is emptied.
    void Desistir();
    // "&Excluir": the focused entry goes after the user's Yes, the focus moving to the first
    // entry. Nothing for a locked entry; refused with a message for the only entry.
    bool Excluir();
    // "/\" and "\/": the focused entry changes places with its neighbour, the focus with it.
    bool Subir();
    bool Descer();
    // "&Ok": an undo snapshot, then the model's states become the list (names, order, loads,
    // combination factors), its current state the focused entry; the view is refreshed.
    bool Aplicar(CGfx3D& vista);

    plat::ListaTextos EstadosTravados; // filled by the caller
    std::vector<SEstadoEditado> Lista;
    int Foco = 0;             // the focused entry, -1 none
    bool ModoEdicao = false;  // the name panel is open
    bool Renomeando = false;  // the panel renames the focused entry (else it adds one)
    std::string Nome;         // the panel's name

private:
    void AbrirPainel(std::string nome, bool renomeando);
    bool Trocar(int vizinho);
};
