#pragma once
// Fixture of the connection tests: the headless command harness (a real view and model), a
// program folder and a work folder of the test's own ("lig.txt" goes to the work folder), a
// registry that names no connection-design library until the test installs the stand-in, and
// helpers that build bars and connections.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "BibliotecaLigacoes.h"
#include "C_ListaLigacoes.h"
#include "Sistema.h"
#include "view/HarnessComandos.h"

class LigacoesTeste : public HarnessComandos {
protected:
    void SetUp() override {
        plat::DefinirArquivoRegistro("/nao/existe/registro.ini");
        HarnessComandos::SetUp();
        plat::DefinirPastaPrograma(raiz);
        v->IniciarDesfazer();
    }
    void TearDown() override {
        HarnessComandos::TearDown();
        plat::DefinirPastaPrograma("");
        plat::DefinirArquivoRegistro("");
    }

    // The registry names `pasta` (default: the stand-in's folder) and the model loads the
    // library from it.
    void InstalarBiblioteca(const std::string& pasta = QM_PASTA_QUELMARLIG) {
        const std::string registro = raiz + "/registro.ini";
        std::ofstream(registro) << "[Software\\Brenhal\\QuelmarLIG]\nPATH=" << pasta << "/quelmarlig.exe\n";
        plat::DefinirArquivoRegistro(registro);
        v->Modelo->CarregarModuloLigacoes();
    }
    std::string Troca() const { return plat::PastaTrabalho() + BibliotecaLigacoes::ArquivoTroca; }

    CListaLigacoes& Ligs() { return Geo().Ligacoes; }
    // A bar between two model points with a profile and steel.
    CLinha* NovaBarra(float x1, float y1, float z1, float x2, float y2, float z2, int tipo = 4,
                      const char* perfil = "W 310 x 32.7") {
        CLinha* b = Geo().Barras.Barra(Barra(x1, y1, z1, x2, y2, z2, tipo));
        std::strncpy(b->Dimensionamento->Perfil, perfil, sizeof b->Dimensionamento->Perfil - 1);
        std::strncpy(b->Dimensionamento->Aco, "A572-50", sizeof b->Dimensionamento->Aco - 1);
        b->Dimensionamento->ValorAco1 = 34.5f;
        b->Dimensionamento->ValorAco2 = 45.0f;
        b->Dimensionamento->Area = 42.1f;
        return b;
    }
    CPonto* NoEm(float x, float y, float z) {
        for (CEntidade* e : Geo().Nos) {
            auto* p = static_cast<CPonto*>(e);
            if (p->X == x && p->Y == y && p->Z == z) return p;
        }
        return nullptr;
    }
    // A connection of the type at the node with the bars in slot order, added to the list.
    CLigacao* NovaLigacao(int tipo, int variante, CPonto* no, std::initializer_list<CLinha*> barras) {
        auto* l = new CLigacao();
        l->DefinirTipo(tipo);
        l->Registro.Variante = variante;
        int i = 0;
        for (CLinha* b : barras)
            l->Barras[i++] = b;
        l->NoCentral = no;
        Ligs().Adicionar(l);
        Ligs().Renumerar();
        return l;
    }
    std::vector<std::string> Linhas(const plat::ListaTextos& l) const { return l.Linhas(); }
};
