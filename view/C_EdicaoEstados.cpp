/*
 * Edits a working copy of the load states and writes it to the model in one step. Carregar fills
 * Lista, pairing each name with its index in the model; the edits then change Lista and Foco
 * alone, and Aplicar hands the names and origins to ReorganizarEstados. ModoEdicao divides the
 * calls: while the name panel is open, only Confirmar and Desistir go on, and the list edits and
 * Aplicar return false.
 */
#include "C_EdicaoEstados.h"

#include <utility>

#include "C_Carregamentos.h"
#include "C_Gfx3D.h"
#include "Ui.h"

namespace {

constexpr const char* Titulo = "Quelmar3D";

} // namespace

void CEdicaoEstados::Carregar(const CCarregamentos& carregamentos) {
    Lista.clear();
    // Origem records the model index at loading time, so an entry can still be traced to its state
    // after being renamed or moved.
    for (int i = 0; i < carregamentos.NumeroEstados(); ++i)
        Lista.push_back({carregamentos.NomeEstado(i), i});
    Foco = carregamentos.GetEstadoAtual();
    // An index outside the list falls back to the first entry, or to -1 when there are no states.
    if (Foco < 0 || Foco >= static_cast<int>(Lista.size())) Foco = Lista.empty() ? -1 : 0;
    ModoEdicao = false;
    Renomeando = false;
    Nome.clear();
}

bool CEdicaoEstados::NomeLivre(std::string_view nome) const {
    return EstadosTravados.IndexOf(nome) < 0;
}

void CEdicaoEstados::AbrirPainel(std::string nome, bool renomeando) {
    if (nome.size() > TamanhoMaximoNome) nome.resize(TamanhoMaximoNome);
    Nome = std::move(nome);
    Renomeando = renomeando;
    ModoEdicao = true;
}

bool CEdicaoEstados::Adicionar() {
    if (ModoEdicao) return false;
    const int n = static_cast<int>(Lista.size());
    if (n >= MaximoEstados) {
        plat::Ui().MostrarMensagem("Esta versão permite no máximo " + std::to_string(MaximoEstados) +
                                   " estados de carga.");
        return false;
    }
    // The number comes from the list's size: with three entries the preset is "Estado4".
    AbrirPainel("Estado" + std::to_string(n + 1), false);
    return true;
}

bool CEdicaoEstados::Renomear() {
    if (ModoEdicao || Foco < 0 || Foco >= static_cast<int>(Lista.size())) return false;
    const std::string& atual = Lista[static_cast<std::size_t>(Foco)].Nome;
    if (!NomeLivre(atual)) return false;
    AbrirPainel(atual, true);
    return true;
}

bool CEdicaoEstados::Confirmar() {
    if (!ModoEdicao) return false;
    // The cut is made on a copy, so a refused name stays in the panel as typed.
    std::string nome = Nome;
    if (nome.size() > TamanhoMaximoNome) nome.resize(TamanhoMaximoNome);
    if (!NomeLivre(nome)) return false;
    if (Renomeando) {
        if (Foco < 0 || Foco >= static_cast<int>(Lista.size())) return false;
        SEstadoEditado& e = Lista[static_cast<std::size_t>(Foco)];
        // Foco is public and may have changed since the panel opened, so the entry's old name is
        // tested again.
        if (!NomeLivre(e.Nome)) return false;
        e.Nome = nome;
    } else {
        // The limit is checked again: the panel may have been opened on a full list.
        if (static_cast<int>(Lista.size()) >= MaximoEstados) return false;
        Lista.push_back({nome, -1});
    }
    Desistir();
    return true;
}

void CEdicaoEstados::Desistir() {
    ModoEdicao = false;
    Nome.clear();
}

bool CEdicaoEstados::Excluir() {
    if (ModoEdicao || Foco < 0 || Foco >= static_cast<int>(Lista.size())) return false;
    if (!NomeLivre(Lista[static_cast<std::size_t>(Foco)].Nome)) return false;
    if (Lista.size() == 1) {
        plat::Ui().CaixaMensagem("Não é possivel excluir todos os estados de ações", Titulo, plat::BotoesMsg::OK,
                                 plat::IconeMsg::Aviso);
        return false;
    }
    if (plat::Ui().CaixaMensagem("Você tem certeza de que deseja excluir este estado de ações?", Titulo,
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES)
        return false;
    Lista.erase(Lista.begin() + Foco);
    // At least one entry remains, since deleting the only one was refused above, so 0 is a valid
    // focus.
    Foco = 0;
    return true;
}

bool CEdicaoEstados::Trocar(int vizinho) {
    if (ModoEdicao || Foco < 0 || vizinho < 0 || Foco >= static_cast<int>(Lista.size()) ||
        vizinho >= static_cast<int>(Lista.size()))
        return false;
    // Whole entries are swapped, so Origem travels with its name.
    std::swap(Lista[static_cast<std::size_t>(Foco)], Lista[static_cast<std::size_t>(vizinho)]);
    Foco = vizinho;
    return true;
}

bool CEdicaoEstados::Subir() {
    // From the first entry this passes -1, which Trocar refuses; Descer relies on the same check
    // at the end.
    return Trocar(Foco - 1);
}

bool CEdicaoEstados::Descer() {
    return Trocar(Foco + 1);
}

bool CEdicaoEstados::Aplicar(CGfx3D& vista) {
    if (ModoEdicao || Lista.empty() || !vista.Modelo) return false;
    CModelo& m = *vista.Modelo;
    std::vector<int> origens;
    std::vector<std::string> nomes;
    int mantidos = 0;
    for (const SEstadoEditado& e : Lista) {
        origens.push_back(e.Origem);
        nomes.push_back(e.Nome);
        // Counting kept origins finds a deletion that an addition hides: three model states with
        // one deleted and one added still give three entries, but mantidos is 2.
        if (e.Origem >= 0) ++mantidos;
    }
    const bool excluiu = mantidos < m.Carregamentos.NumeroEstados();
    // A state deleted or moved moves others, under a plug-in that names them by their places;
    // names and states added at the end move none. Said over the form too, which stays open.
    bool moveu = excluiu;
    for (std::size_t i = 0; i < Lista.size(); ++i)
        moveu = moveu || (Lista[i].Origem >= 0 && Lista[i].Origem != static_cast<int>(i));
    if (moveu && vista.RecusarTrocaDoModelo()) {
        plat::Ui().MostrarMensagem(CGfx3D::MensagemTrocaDuranteOPlugin);
        return false;
    }
    vista.SalvarDesfazer();
    if (!m.ReorganizarEstados(origens, nomes)) return false;
    // Foco is a place in Lista, so it is checked against the list before that is cleared.
    m.Carregamentos.SetEstadoAtual(Foco >= 0 && Foco < static_cast<int>(Lista.size()) ? Foco : 0);
    Lista.clear();
    // Fewer loads give other results; names and order alone only need a new picture.
    if (excluiu)
        vista.ModeloAlterado(1);
    else
        vista.Redesenhar();
    return true;
}
