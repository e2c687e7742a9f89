/*
 * Drives the interpreter's prompts from a test fixture and records every outcome as text that a
 * test can compare. SetUp installs a hook that passes the command text to ComandoTeste, which
 * matches it against the known names and runs one branch. A branch asks its prompts in order and
 * stops at the first one that returns true, which means interrupted. Otherwise it logs the answers
 * before the command state is closed.
 */
#pragma once
// Small commands of the interpreter tests, added through the interpreter's extra-command hook.
// Each stores itself as the last command, asks through the real prompts and writes what it
// got to Log ("<NAME> interrompido" when a prompt was interrupted).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HarnessComandos.h"
#include "Numeros.h"

class InterpretadorTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        // The lambda captures this, so the hook must not be called after the fixture is destroyed.
        // Its int argument is ignored.
        v->ComandosAdicionais = [this](const std::string& texto, int) { return ComandoTeste(texto); };
    }

    // %g drops trailing zeros and keeps six significant digits, so {1.5, 0, 2} gives "1.5 0 2".
    static std::string Ponto3(const float p[3]) {
        return plat::FormatarC("%g %g %g", double(p[0]), double(p[1]), double(p[2]));
    }
    // Joins the numbers of the selected entities in list order: 2 and 5 give "2,5", and no
    // selection gives an empty string.
    std::string Selecionados(const CListaEntidades& lista) {
        std::string s;
        for (CEntidade* e : lista)
            if (e->Selecionado) s += (s.empty() ? "" : ",") + std::to_string(e->Numero);
        return s;
    }

    // Returns 1 when a branch took the command, even if it was interrupted, and 0 when no name
    // matched.
    int ComandoTeste(const std::string& t) {
        const auto e = [&t](const char* nome) { return plat::IguaisSemCaixa(t, nome); };
        const auto interrompido = [this](const char* nome) {
            Log.push_back(std::string(nome) + " interrompido");
            return 1;
        };
        if (e("PINT")) {
            v->UltimoComando = t;
            std::int32_t n = 0;
            if (v->PedirInteiro("Valor inteiro", n)) return interrompido("PINT");
            Log.push_back("PINT " + std::to_string(n));
            v->FinalizarComando();
            return 1;
        }
        if (e("PREAL")) {
            v->UltimoComando = t;
            // If the prompt succeeds without writing x, the log shows -1.
            float x = -1;
            if (v->PedirReal("Valor real", x)) return interrompido("PREAL");
            Log.push_back(plat::FormatarC("PREAL %g", double(x)));
            v->FinalizarComando();
            return 1;
        }
        if (e("PTEXTO")) {
            v->UltimoComando = t;
            std::string s;
            if (v->PedirTexto("Nome", s)) return interrompido("PTEXTO");
            Log.push_back("PTEXTO " + s);
            v->FinalizarComando();
            return 1;
        }
        if (e("PPONTO")) {
            // Leaves the answers in place, so the next point is relative to this one.
            v->UltimoComando = t;
            float p[3] = {};
            if (v->PedirPonto("Ponto", p)) {
                Log.push_back("PPONTO interrompido " + std::to_string(v->Comando.RespostaInteira));
                return 1;
            }
            Log.push_back("PPONTO " + Ponto3(p));
            return 1;
        }
        if (e("DOIS")) {
            v->UltimoComando = t;
            std::int32_t n = 0;
            float x = 0;
            if (v->PedirInteiro("Primeiro", n)) return interrompido("DOIS");
            // The counter is logged after each answer and before FinalizarComando, so a test sees
            // its value between the two prompts.
            Log.push_back("contador " + std::to_string(v->Comando.ContadorPrompts));
            if (v->PedirReal("Segundo", x)) return interrompido("DOIS");
            Log.push_back("contador " + std::to_string(v->Comando.ContadorPrompts));
            Log.push_back(plat::FormatarC("DOIS %d %g", n, double(x)));
            v->FinalizarComando();
            return 1;
        }
        if (e("BARRA")) {
            // A bar between two points, as a drawing command makes it.
            v->UltimoComando = t;
            float a[3] = {}, b[3] = {};
            if (v->PedirPonto("Ponto inicial", a)) return interrompido("BARRA");
            if (v->PedirPonto("Ponto final", b)) return interrompido("BARRA");
            // Reached only with both points answered, so an interruption at either prompt adds no
            // bar.
            Geo().Barras.AdicionarBarraCoordenadas(a[0], a[1], a[2], b[0], b[1], b[2]);
            Log.push_back("BARRA " + Ponto3(a) + " - " + Ponto3(b));
            v->FinalizarComando();
            return 1;
        }
        if (e("POPCAO")) {
            v->UltimoComando = t;
            std::string escolha;
            if (v->PedirOpcao("Direção", "*X Y Z", &escolha)) return interrompido("POPCAO");
            Log.push_back("POPCAO " + escolha + " " + std::to_string(v->Comando.RespostaInteira));
            v->FinalizarComando();
            return 1;
        }
        // Only the prefix is compared, because the numbers after it vary.
        if (t.rfind("PSEL:", 0) == 0) {
            // PSEL:<entity kinds>:<bar types>; the selection stays, as "COPY" leaves it.
            v->UltimoComando = t;
            char* fim = nullptr;
            // For "PSEL:3:5", parsing starts at "3" and leaves fim on the second colon, so fim + 1
            // reads 5. The text must contain that colon.
            const unsigned long tipos = std::strtoul(t.c_str() + 5, &fim, 10);
            const unsigned long tiposBarra = std::strtoul(fim + 1, nullptr, 10);
            if (v->SelecionarEntidades("Selecione", tipos, tiposBarra)) return interrompido("PSEL");
            Log.push_back("PSEL barras " + Selecionados(Geo().Barras) + " nos " + Selecionados(Geo().Nos));
            v->DefinirEstado(0, 0, 0, 0);
            return 1;
        }
        return 0;
    }

    // GoogleTest builds a new fixture for each test, so the log starts empty.
    std::vector<std::string> Log;
};
