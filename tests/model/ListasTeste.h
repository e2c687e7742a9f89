#pragma once
// Shared fixture of the entity-list tests: a private folder for stream files, a host
// operation service that answers the unit codes and records messages, and a small model
// of nodes, bars and layers linked as the geometry links them.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "C_Layer.h"
#include "C_ListaLinhas.h"
#include "C_ListaPontos.h"
#include "C_NativeIO.h"
#include "OperacoesHost.h"

struct HostTeste {
    int Comprimento = 1; // cm
    int Forca = 256;     // kgf
    std::vector<std::string> Mensagens;

    static int Executar(void* contexto, int, int codigo, void* buffer) {
        auto* h = static_cast<HostTeste*>(contexto);
        if (codigo == (OP_LEITURA | OP_UNIDADES)) {
            auto* v = static_cast<std::int32_t*>(buffer);
            v[0] = h->Comprimento;
            v[1] = h->Forca;
            return 1;
        }
        if (codigo == OP_MENSAGEM) {
            h->Mensagens.emplace_back(static_cast<const char*>(buffer));
            return 1;
        }
        return 0;
    }
    OperacaoHost Par() { return OperacaoHost{&HostTeste::Executar, this}; }
};

class ListasTeste : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_listas");
        barras.Pontos = &nos;
        barras.Layers = &layers;
        barras.Operacao = host.Par();
    }
    void TearDown() override {
        // Bars point at nodes and layers: they go first, as the geometry frees them.
        barras.Limpar();
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }

    std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

    // Writes the blocks given by `escrever` as a whole stream of format 44.
    std::string Gravar(const std::string& nome, const std::function<void(CNativeOut&)>& escrever) {
        const std::string caminho = Caminho(nome);
        CNativeOut saida(caminho);
        saida.VersaoArquivo = 44;
        escrever(saida);
        saida.FinalizarArquivo();
        EXPECT_TRUE(saida.Fechar());
        return caminho;
    }

    CPonto* No(float x, float y, float z = 0) { return nos.BuscarOuAdicionarNo(x, y, z, ToleranciaNos); }
    // A bar between two points (nodes found or added), answering the bar.
    CLinha* Barra(float x1, float y1, float x2, float y2) {
        return barras.Barra(barras.AdicionarBarraCoordenadas(x1, y1, 0, x2, y2, 0));
    }
    // `n` bars in a row written to a file and read back: the nodes, the bars and their design
    // records come out of the blocks a read builds.
    void LerBarrasDeArquivo(int n) {
        for (int i = 0; i < n; ++i)
            Barra(float(i), 0, float(i + 1), 0);
        nos.Renumerar();
        const std::string arquivo = Gravar("lidas.bw3", [&](CNativeOut& s) {
            nos.Salvar(s);
            barras.Salvar(s);
        });
        barras.Limpar();
        nos.Limpar();
        CNativeIn entrada(arquivo);
        entrada.VersaoArquivo = 44;
        ASSERT_TRUE(nos.Carregar(entrada));
        ASSERT_TRUE(barras.Carregar(entrada));
        ASSERT_EQ(barras.Quantidade(), n);
    }
    // Screen position of every node equal to its model x, y (in use for selection).
    void ProjetarIdentidade() {
        for (int i = 0; i < nos.Count(); ++i) {
            nos.No(i)->TelaX = nos.No(i)->X;
            nos.No(i)->TelaY = nos.No(i)->Y;
            nos.No(i)->Aux = 1;
        }
    }
    std::vector<bool> Selecao(const CListaEntidades& lista) const {
        std::vector<bool> s;
        for (const CEntidade* e : lista)
            s.push_back(e->Selecionado);
        return s;
    }

    std::filesystem::path pasta_;
    HostTeste host;
    CListaLayer layers;
    CListaPontos nos;
    CListaLinhas barras;
};
