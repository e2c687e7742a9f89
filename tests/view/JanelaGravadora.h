/*
 * Every override appends its line to one shared log, Pedidos, before it works out an answer, so a
 * query about a missing list is still on record. Answers come from Listas, Respostas and
 * PlanilhaVisivel, which a test fills before it drives the view; afterwards it reads Pedidos, or
 * Do for one kind of request. Nothing here empties the log, so a test with several phases clears
 * it between them.
 */
#pragma once
// A main window that records what the view asks of it, one line per request ("Pedido valores"),
// and answers from the lists and switches the test gives it. A list the test did not give is
// one the window does not have.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Gfx3DTeste.h"
#include "IJanelaPrincipal.h"

class JanelaGravadora : public IJanelaPrincipal {
public:
    struct Lista {
        std::vector<std::string> Itens;
        int Selecionado = -1;
    };

    int ExecutarComando(const std::string& texto) override {
        Pedidos.push_back("ExecutarComando " + texto);
        return 0;
    }
    int MensagemGfx(const std::string& nome, const void* argumento) override {
        // The separator is written even when the argument is null or empty, so such a line ends in
        // a space and an exact comparison must include it.
        Pedidos.push_back("MensagemGfx " + nome + " " + ArgumentoDoPedido(nome, argumento));
        const auto r = Respostas.find(nome);
        return r == Respostas.end() ? 0 : r->second;
    }
    void EscreverMensagem(const std::string& texto) override { Pedidos.push_back("EscreverMensagem " + texto); }
    void RecusarComando(const std::string& texto) override { Pedidos.push_back("RecusarComando " + texto); }

    std::optional<std::string> TextoSelecionado(const std::string& lista) override {
        Pedidos.push_back("TextoSelecionado " + lista);
        const Lista* l = Achar(lista);
        if (!l) return std::nullopt;
        // A list that exists but has no valid selection gives "", while nullopt is kept for a
        // missing list: with 2 items, Selecionado -1 or 2 gives "".
        const bool valido = l->Selecionado >= 0 && l->Selecionado < static_cast<int>(l->Itens.size());
        return valido ? l->Itens[static_cast<std::size_t>(l->Selecionado)] : std::string();
    }
    int IndiceSelecionado(const std::string& lista) override {
        Pedidos.push_back("IndiceSelecionado " + lista);
        const Lista* l = Achar(lista);
        // The index goes out as the test set it, with no range check; -1 also stands for a missing
        // list.
        return l ? l->Selecionado : -1;
    }
    int NumeroItens(const std::string& lista) override {
        Pedidos.push_back("NumeroItens " + lista);
        const Lista* l = Achar(lista);
        return l ? static_cast<int>(l->Itens.size()) : 0;
    }
    bool PainelPlanilhaVisivel() override {
        Pedidos.push_back("PainelPlanilhaVisivel");
        return PlanilhaVisivel;
    }
    void DefinirCorFundo(std::int32_t cor) override { Pedidos.push_back("DefinirCorFundo " + std::to_string(cor)); }
    void EscalarJanela(int porcento) override { Pedidos.push_back("EscalarJanela " + std::to_string(porcento)); }
    void DefinirLinhaComando(const std::string& texto) override { Pedidos.push_back("DefinirLinhaComando " + texto); }
    void DefinirPainelStatus(int painel, const std::string& texto) override {
        Pedidos.push_back("DefinirPainelStatus " + std::to_string(painel) + " " + texto);
    }
    void ReiniciarAutoSave(int minutos, bool ativo) override {
        Pedidos.push_back("ReiniciarAutoSave " + std::to_string(minutos) + (ativo ? " ligado" : " desligado"));
    }

    // The requests of one kind (the first word), in order.
    std::vector<std::string> Do(const std::string& pedido) const {
        std::vector<std::string> r;
        // The added space makes the match end at a whole word: "DefinirCor" does not pick up
        // "DefinirCorFundo 0".
        for (const std::string& p : Pedidos)
            if (p == pedido || p.starts_with(pedido + " ")) r.push_back(p);
        return r;
    }

    std::vector<std::string> Pedidos;
    std::map<std::string, Lista> Listas;
    std::map<std::string, int> Respostas; // named requests that answer a value
    bool PlanilhaVisivel = false;

private:
    const Lista* Achar(const std::string& nome) const {
        // Looking up with find keeps an absent list absent, where operator[] would create it
        // empty.
        const auto l = Listas.find(nome);
        return l == Listas.end() ? nullptr : &l->second;
    }
};
